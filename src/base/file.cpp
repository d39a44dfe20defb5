/*
 * Wraps POSIX descriptors for files named by expandable UTF-16 paths and writes UTF-16LE text
 * through File. It reads whole files as bytes or text, and creates files through a fully written
 * temporary that is then renamed or linked into place. Reads and writes loop until all bytes are
 * done, retrying on EINTR. A File that failed to open keeps descriptor -1, and its methods then
 * report false, zero or -1.
 */
#include "base/byte_coding.h"
#include "base/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/paths.h"
#include "base/utf.h"

namespace {

std::string os_name(const std::u16string& name) { return to_utf8(expand_path(name)); }

// Mode 3, and any number other than 0, 1 and 2, opens for reading and writing without truncation.
int open_flags(int mode) {
  switch (mode) {
    case File::mode_read: return O_RDONLY;
    case File::mode_write: return O_WRONLY | O_CREAT | O_TRUNC;
    case File::mode_append: return O_WRONLY | O_CREAT | O_APPEND;
    default: return O_RDWR | O_CREAT;
  }
}

// Partial writes continue from where they stopped. A write of zero bytes counts as failure, so the
// loop cannot spin.
bool write_all(int fd, const void* buffer, size_t n) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (n > 0) {
    const ssize_t written = ::write(fd, bytes, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

File::File(const std::u16string& name, int mode) {
  // O_CLOEXEC keeps the descriptor out of programs started from this process.
  fd_ = ::open(os_name(name).c_str(), open_flags(mode) | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  struct stat info{};
  // A folder is not a file; the append mode starts at the end or not at all.
  if (fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode) || (mode == mode_append && lseek(fd_, 0, SEEK_END) < 0)) close();
}

File::~File() { close(); }

bool File::is_open() const { return fd_ >= 0; }

int64_t File::size() const {
  struct stat info{};
  if (fd_ < 0 || fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

size_t File::read(void* buffer, size_t n) {
  if (fd_ < 0) return 0;
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  // Fewer than n bytes come back only at end of file or on an error.
  while (done < n) {
    const ssize_t got = ::read(fd_, bytes + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool File::write(const void* buffer, size_t n) { return fd_ >= 0 && write_all(fd_, buffer, n); }

bool File::try_lock_exclusive() { return fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0; }

bool File::set_size(int64_t size) { return fd_ >= 0 && size >= 0 && ftruncate(fd_, size) == 0; }

// lseek returns the new offset, so any other result counts as failure.
bool File::seek(int64_t position) { return fd_ >= 0 && position >= 0 && lseek(fd_, position, SEEK_SET) == position; }

bool File::flush() { return fd_ >= 0 && fsync(fd_) == 0; }

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

TextFile::TextFile(const std::u16string& name, int mode) : file_(name, mode) {
  // The FF FE mark is written only to an empty file, so appending to an existing text file never
  // adds a second mark in the middle.
  if (file_.is_open() && file_.size() == 0) file_.write("\xFF\xFE", 2);
}

TextFile& TextFile::operator<<(std::u16string_view text) {
  std::string bytes;
  append_utf16le(bytes, text);
  file_.write(bytes.data(), bytes.size());
  return *this;
}

TextFile& TextFile::operator<<(std::string_view narrow) {
  std::u16string wide;
  wide.reserve(narrow.size());
  // Each byte becomes the code unit of the same value, so 0xE9 becomes U+00E9.
  for (char c : narrow) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return *this << std::u16string_view(wide);
}

TextFile& TextFile::operator<<(int32_t number) { return *this << std::string_view(std::to_string(number)); }

TextFile& TextFile::operator<<(double number) {
  char text[400];  // "%f" of the largest double has 309 digits before the point
  snprintf(text, sizeof text, "%f", number);
  return *this << std::string_view(text);
}

std::optional<std::string> read_bytes(const std::u16string& name, int64_t max_bytes) {
  File file(name, File::mode_read);
  const int64_t size = file.size();
  // size is -1 for a file that did not open. A read shorter than the size seen, as when the file
  // shrank, also gives no value.
  if (!file.is_open() || size < 0 || size > max_bytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

std::u16string text_of_bytes(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::u16string text;
  // FF FE 41 00 gives "A". An odd size such as FF FE 41 fails the test and widens to three code
  // units.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && byte(0) == 0xFF && byte(1) == 0xFE) {
    text = load_utf16le(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() / 2 - 1);
  } else {
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) text += static_cast<char16_t>(byte(i));
  }
  return text;
}

std::optional<std::u16string> read_text(const std::u16string& name, int64_t max_bytes) {
  const std::optional<std::string> bytes = read_bytes(name, max_bytes);
  if (!bytes) return std::nullopt;
  return text_of_bytes(*bytes);
}

namespace {

// Writes the bytes to a new temporary file beside `target` and gives its
// name; empty when that fails.
std::string write_temporary_beside(const std::string& target, std::string_view bytes) {
  // The process id and a per-process counter keep the names of concurrent writers apart, across
  // processes and threads.
  static std::atomic<unsigned> counter{0};
  const std::string temp = target + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
  // O_EXCL: never write through a file or link that is already there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return {};
  // fsync before the rename or link puts the data on disk before the name can point at it.
  const bool written = write_all(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  if (::close(fd) != 0 || !written) {
    unlink(temp.c_str());
    return {};
  }
  return temp;
}

}  // namespace

bool write_file_atomically(const std::u16string& name, std::string_view bytes) {
  const std::string target = os_name(name);
  const std::string temp = write_temporary_beside(target, bytes);
  if (temp.empty()) return false;
  // rename replaces an existing target in one step, so readers see the old or the new file, never
  // a mix.
  if (rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool write_new_file(const std::u16string& name, std::string_view bytes) {
  const std::string target = os_name(name);
  const std::string temp = write_temporary_beside(target, bytes);
  if (temp.empty()) return false;
  // link, unlike rename, never replaces a file that is there.
  const bool linked = link(temp.c_str(), target.c_str()) == 0;
  // unlink may change errno. It is restored so that a caller such as write_damaged_copy sees the
  // link's EEXIST.
  const int saved = errno;
  unlink(temp.c_str());
  errno = saved;
  return linked;
}
