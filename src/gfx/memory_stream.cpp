/*
 * Reads and skips through an in-memory byte string; writes append at its end and leave the read
 * position where it is.
 */
#include "gfx/memory_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

size_t MemoryStream::read(void* buffer, size_t n) {
  const size_t k = std::min(n, bytes_.size() - position_);
  if (k > 0) std::memcpy(buffer, bytes_.data() + position_, k);
  position_ += k;
  return k;
}

bool MemoryStream::skip(int64_t n) {
  // A backward skip may go back as far as offset 0 and a forward skip as far as remaining();
  // otherwise the position stays unchanged.
  if (n < 0 ? n < -static_cast<int64_t>(position_) : n > remaining()) return false;
  position_ = static_cast<size_t>(static_cast<int64_t>(position_) + n);
  return true;
}

size_t MemoryStream::write(const void* buffer, size_t n) {
  bytes_.append(static_cast<const char*>(buffer), n);
  return n;
}
