/*
 * Reads and skips of both in-memory streams go through two shared helpers that take the bytes and
 * the position by reference; MemoryStream's write appends to its bytes and leaves the position
 * where it was.
 */
#include "base/memory_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

size_t read_from(std::string_view bytes, size_t& position, void* buffer, size_t n) {
  // Copies at most what lies past the position: with 10 bytes, position 8 and n 5, k is 2 and the
  // position ends at 10.
  const size_t k = std::min(n, bytes.size() - position);
  if (k > 0) std::memcpy(buffer, bytes.data() + position, k);
  position += k;
  return k;
}

bool skip_within(std::string_view bytes, size_t& position, int64_t n) {
  if (n < 0 ? n < -static_cast<int64_t>(position) : n > static_cast<int64_t>(bytes.size() - position)) return false;
  position = static_cast<size_t>(static_cast<int64_t>(position) + n);
  return true;
}

}  // namespace

size_t MemoryStream::read(void* buffer, size_t n) { return read_from(bytes_, position_, buffer, n); }
bool MemoryStream::skip(int64_t n) { return skip_within(bytes_, position_, n); }
size_t ByteView::read(void* buffer, size_t n) { return read_from(bytes_, position_, buffer, n); }
bool ByteView::skip(int64_t n) { return skip_within(bytes_, position_, n); }

size_t MemoryStream::write(const void* buffer, size_t n) {
  bytes_.append(static_cast<const char*>(buffer), n);
  return n;
}
