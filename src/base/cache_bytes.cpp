/*
 * Reads and writes the settings cache's numbers and counted strings. The reader's position moves
 * only after a whole value has been checked and decoded, so a failed read leaves the reader where
 * it was.
 */
#include "base/byte_coding.h"
#include "base/cache_bytes.h"

namespace {

// A longer length field cannot describe a string that fits in memory.
constexpr int kMaxLengthBytes = 4;

}  // namespace

bool CacheReader::read_u32(uint32_t& out) {
  if (remaining() < 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_);
  out = load_le32(p);
  position_ += 4;
  return true;
}

bool CacheReader::read_string(std::u16string& out) {
  if (remaining() < 1) return false;
  const auto first = static_cast<int8_t>(bytes_[position_]);
  size_t length = static_cast<size_t>(first);
  size_t used = 1;
  // A negative first byte -n announces n length bytes, lowest first. For 300 code units the writer
  // puts FE 2C 01, so n is 2 and the length is 0x012C.
  if (first < 0) {
    const int n = -first;
    if (n > kMaxLengthBytes || remaining() < 1 + static_cast<size_t>(n)) return false;
    length = 0;
    for (int i = n - 1; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(bytes_[position_ + 1 + i]);
    if (length < 1) return false;
    used += static_cast<size_t>(n);
  }
  // Dividing the bytes left, rather than doubling length, keeps a huge decoded length from
  // overflowing. The earlier check already proved that used fits in what remains.
  if ((remaining() - used) / 2 < length) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_ + used);
  out = load_utf16le(p, length);
  position_ += used + 2 * length;
  return true;
}

void CacheWriter::write_u32(uint32_t value) {
  append_le32(bytes_, value);
}

void CacheWriter::write_string(std::u16string_view text) {
  const size_t length = text.size();
  if (length < 128) {
    bytes_ += static_cast<char>(length);
  } else {
    int n = 1;
    // For a length of 300, rest is 1, so the loop does not run and n ends at 2. Two length bytes
    // follow the byte -2.
    for (size_t rest = length >> 8; rest >= 128; rest >>= 8) ++n;
    ++n;
    bytes_ += static_cast<char>(-n);
    for (int i = 0; i < n; ++i) bytes_ += static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  append_utf16le(bytes_, text);
}
