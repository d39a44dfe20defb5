#include "base/cache_bytes.h"

namespace {

// A longer length field cannot describe a string that fits in memory.
constexpr int kMaxLengthBytes = 4;

}  // namespace

bool CacheReader::read_u32(uint32_t& out) {
  if (remaining() < 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_);
  out = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  position_ += 4;
  return true;
}

bool CacheReader::read_string(std::u16string& out) {
  if (remaining() < 1) return false;
  const auto first = static_cast<int8_t>(bytes_[position_]);
  size_t length = static_cast<size_t>(first);
  size_t used = 1;
  if (first < 0) {
    const int n = -first;
    if (n > kMaxLengthBytes || remaining() < 1 + static_cast<size_t>(n)) return false;
    length = 0;
    for (int i = n - 1; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(bytes_[position_ + 1 + i]);
    if (length < 1) return false;
    used += static_cast<size_t>(n);
  }
  if ((remaining() - used) / 2 < length) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_ + used);
  out.resize(length);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  position_ += used + 2 * length;
  return true;
}

void CacheWriter::write_u32(uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void CacheWriter::write_string(std::u16string_view text) {
  const size_t length = text.size();
  if (length < 128) {
    bytes_ += static_cast<char>(length);
  } else {
    int n = 1;
    for (size_t rest = length >> 8; rest >= 128; rest >>= 8) ++n;
    ++n;
    bytes_ += static_cast<char>(-n);
    for (int i = 0; i < n; ++i) bytes_ += static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  for (char16_t c : text) {
    bytes_ += static_cast<char>(c & 0xFF);
    bytes_ += static_cast<char>(c >> 8);
  }
}
