// A ByteStream over bytes in memory: reads from the bytes it was given, writes
// append to them.
#pragma once
#include <string>
#include <string_view>

#include "base/byte_stream.h"

class MemoryStream final : public ByteStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t read(void* buffer, size_t n) override;
  // Within the bytes only; a move past either end is refused.
  bool skip(int64_t n) override;
  size_t write(const void* buffer, size_t n) override;
  int64_t remaining() const override { return static_cast<int64_t>(bytes_.size() - position_); }

  const std::string& bytes() const { return bytes_; }
  size_t position() const { return position_; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

// Reads bytes that belong to someone else (a whole cache file read once);
// writing is refused.
class ByteView final : public ByteStream {
 public:
  explicit ByteView(std::string_view bytes) : bytes_(bytes) {}

  size_t read(void* buffer, size_t n) override;
  // Within the bytes only; a move past either end is refused.
  bool skip(int64_t n) override;
  size_t write(const void*, size_t) override { return 0; }
  int64_t remaining() const override { return static_cast<int64_t>(bytes_.size() - position_); }

  size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};
