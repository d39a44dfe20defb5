// Little-endian numbers and UTF-16LE text: the byte order of every file,
// record and message the system reads or writes (skins, bitmaps, caches,
// text files, registry values, the hand-over record). One coder for all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Callers check the bounds first.
inline uint16_t load_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t load_le32(const uint8_t* p) { return load_le16(p) | (static_cast<uint32_t>(load_le16(p + 2)) << 16); }

inline void store_le16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
inline void store_le32(uint8_t* p, uint32_t value) {
  store_le16(p, value);
  store_le16(p + 2, value >> 16);
}

// Appends to a std::string or a std::vector<uint8_t>.
template <class Bytes>
void append_le16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<typename Bytes::value_type>(value & 0xFF));
  out.push_back(static_cast<typename Bytes::value_type>((value >> 8) & 0xFF));
}
template <class Bytes>
void append_le32(Bytes& out, uint32_t value) {
  append_le16(out, value & 0xFFFF);
  append_le16(out, value >> 16);
}
template <class Bytes>
void append_utf16le(Bytes& out, std::u16string_view text) {
  out.reserve(out.size() + 2 * text.size());
  for (char16_t c : text) append_le16(out, c);
}

// `units` code units from 2 * units bytes.
inline std::u16string load_utf16le(const uint8_t* bytes, size_t units) {
  std::u16string text(units, u'\0');
  for (size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(load_le16(bytes + 2 * i));
  return text;
}
