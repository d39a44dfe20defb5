// The byte stream that the bitmap routines (and the caches built on them)
// read and write.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Bytes actually read (fewer at the end of the data).
  virtual size_t read(void* buffer, size_t n) = 0;
  // Moves the position by n bytes; false when that is not possible.
  virtual bool skip(int64_t n) = 0;
  // Bytes actually written.
  virtual size_t write(const void* buffer, size_t n) = 0;
  // Bytes left to read, or -1 when the stream cannot tell.
  virtual int64_t remaining() const { return -1; }
};
