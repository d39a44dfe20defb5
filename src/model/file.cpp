/*
 * Wraps POSIX descriptors for the model's files and builds on them a UTF-16LE text writer, a
 * bounded whole-file text reader and an atomic replace. Names go through expand_path and UTF-8
 * before each open. A File whose open failed keeps fd_ at -1, and then every call returns 0, -1 or
 * false.
 */
#include "model/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "model/paths.h"
#include "model/text_bytes.h"
#include "platform/utf.h"

namespace {

std::string os_name(const std::u16string& name) { return platform::to_utf8(expand_path(name)); }

int open_flags(int mode) {
  switch (mode) {
    case File::mode_read: return O_RDONLY;
    // Write truncates, append keeps the contents and seeks to the end in the constructor, and any
    // other mode opens read-write without truncating.
    case File::mode_write: return O_WRONLY | O_CREAT | O_TRUNC;
    case File::mode_append: return O_WRONLY | O_CREAT;
    default: return O_RDWR | O_CREAT;
  }
}

bool write_all(int fd, const void* buffer, size_t n) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (n > 0) {
    const ssize_t written = ::write(fd, bytes, n);
    // A write interrupted by a signal is retried; an error or a zero-byte write fails the whole
    // call.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

File::File(const std::u16string& name, int mode) {
  // O_CLOEXEC keeps the descriptor out of programs started later; 0666 is reduced by the process
  // umask.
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
  while (done < n) {
    const ssize_t got = ::read(fd_, bytes + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    // End of file or an error ends the loop, so a short count is returned and callers compare it
    // with n.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool File::write(const void* buffer, size_t n) { return fd_ >= 0 && write_all(fd_, buffer, n); }

bool File::set_size(int64_t size) { return fd_ >= 0 && size >= 0 && ftruncate(fd_, size) == 0; }

bool File::seek(int64_t position) { return fd_ >= 0 && position >= 0 && lseek(fd_, position, SEEK_SET) == position; }

// No user-space buffer exists, so flushing means fsync to storage.
bool File::flush() { return fd_ >= 0 && fsync(fd_) == 0; }

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

TextFile::TextFile(const std::u16string& name, int mode) : file_(name, mode) {
  // The byte-order mark goes only into an empty file, so reopening for append does not repeat it.
  if (file_.is_open() && file_.size() == 0) file_.write("\xFF\xFE", 2);
}

TextFile& TextFile::operator<<(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  // Each code unit is written low byte first; surrogate pairs pass through as two units.
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  file_.write(bytes.data(), bytes.size());
  return *this;
}

TextFile& TextFile::operator<<(std::string_view narrow) {
  std::u16string wide;
  wide.reserve(narrow.size());
  // Each byte becomes the code unit of the same value, so UTF-8 sequences are not decoded.
  for (char c : narrow) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return *this << std::u16string_view(wide);
}

TextFile& TextFile::operator<<(int32_t number) { return *this << std::string_view(std::to_string(number)); }

TextFile& TextFile::operator<<(double number) {
  char text[400];  // "%f" of the largest double has 309 digits before the point
  snprintf(text, sizeof text, "%f", number);
  return *this << std::string_view(text);
}

std::optional<std::u16string> read_text(const std::u16string& name, int64_t max_bytes) {
  File file(name, File::mode_read);
  const int64_t size = file.size();
  // The size is checked before allocating, so files larger than max_bytes are never read.
  if (!file.is_open() || size < 0 || size > max_bytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  // A short read means the file changed or failed, and yields no text.
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return file_bytes_text(bytes);
}

bool write_file_atomically(const std::u16string& name, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const std::string target = os_name(name);
  // The process id and a counter give each writer its own temporary name.
  const std::string temp = target + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
  // O_EXCL: never write through a file or link that is already there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // fsync before the rename makes the new name appear only with its bytes on disk.
  const bool written = write_all(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  if (::close(fd) != 0 || !written || rename(temp.c_str(), target.c_str()) != 0) {
    // On any failure the temporary file is removed and the target keeps its old contents.
    unlink(temp.c_str());
    return false;
  }
  return true;
}
