// File access with path expansion, UTF-16 text files, whole-file text reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class File {
 public:
  // Modes as numbers: 0 read an existing file, 1 write a new or truncated
  // file, 2 append (created when missing), 3 read and write (created when missing).
  enum Mode { mode_read = 0, mode_write = 1, mode_append = 2, mode_read_write = 3 };
  File(const std::u16string& name, int mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const;
  int64_t size() const;
  size_t read(void* buffer, size_t n);
  bool write(const void* buffer, size_t n);
  bool set_size(int64_t size);
  // An advisory lock that other open descriptions of the file (other
  // processes, or a plug-in's own copy of this code) cannot take as well;
  // held until close. False when another holds it.
  bool try_lock_exclusive();
  // Moves the position of the next read or write.
  bool seek(int64_t position);
  bool flush();
  void close();

 private:
  int fd_ = -1;
};

// Text output: wide text as UTF-16LE code units, narrow text widened byte by
// byte, integers "%d", doubles "%f". A new (empty) file starts with FF FE.
class TextFile {
 public:
  TextFile(const std::u16string& name, int mode);
  bool is_open() const { return file_.is_open(); }
  TextFile& operator<<(std::u16string_view text);
  TextFile& operator<<(std::string_view narrow);
  TextFile& operator<<(const char* narrow) { return *this << std::string_view(narrow); }
  TextFile& operator<<(char narrow) { return *this << std::string_view(&narrow, 1); }
  TextFile& operator<<(int32_t number);
  TextFile& operator<<(double number);
  bool flush() { return file_.flush(); }
  File& file() { return file_; }

 private:
  File file_;
};

// Whole file as text: UTF-16LE after an FF FE mark (even size), else 8-bit
// bytes widened. No value when the file cannot be read or holds more than
// max_bytes.
std::optional<std::u16string> read_text(const std::u16string& name, int64_t max_bytes = INT64_MAX);
// The whole file's bytes; no value when it cannot be read or holds more than
// max_bytes.
std::optional<std::string> read_bytes(const std::u16string& name, int64_t max_bytes = INT64_MAX);
// The text of a file's bytes by the rule of read_text.
std::u16string text_of_bytes(std::string_view bytes);

// Writes the bytes to a temporary file beside `name` and renames it over
// `name`, so a crash never leaves half a file.
bool write_file_atomically(const std::u16string& name, std::string_view bytes);
// The same for a file that must not exist yet: it appears whole or not at
// all and never replaces one that is there (false, errno EEXIST).
bool write_new_file(const std::u16string& name, std::string_view bytes);
