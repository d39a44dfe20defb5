// The byte coding of the settings cache: little-endian 32-bit numbers and
// counted UTF-16 strings whose length takes one byte below 128 and a
// negative byte -n followed by an n-byte length otherwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads from a block of memory; every read checks the bytes that are left
// and reports false (reading nothing more) when they are too few.
class CacheReader {
 public:
  // The bytes must outlive the reader.
  explicit CacheReader(std::string_view bytes) : bytes_(bytes) {}
  explicit CacheReader(std::string&&) = delete;
  bool read_u32(uint32_t& out);
  bool read_string(std::u16string& out);
  size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

// Appends to a byte string; writing to memory cannot fail.
class CacheWriter {
 public:
  void write_u32(uint32_t value);
  void write_string(std::u16string_view text);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};
