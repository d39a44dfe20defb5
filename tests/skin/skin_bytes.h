// Small skin files for tests: compiled from source text, or built byte by
// byte where a test needs a layout the compiler never writes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "skin/compiler/skin_source_compiler.h"

using Bytes = std::vector<uint8_t>;

inline Bytes compile_or_fail(std::string_view source) {
  SkinCompileResult result = compile_skin_source(source, "test.skinsrc");
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

inline void put16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, static_cast<uint16_t>(v));
  put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

inline uint32_t get32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

inline uint16_t get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Appends a zero-terminated UTF-16LE string; returns its offset.
inline uint32_t append_string(Bytes& b, std::u16string_view text) {
  uint32_t at = static_cast<uint32_t>(b.size());
  for (char16_t c : text) put16(b, b.size(), c);
  put16(b, b.size(), 0);
  return at;
}

// The 92-byte header with magic, no lists, and an empty name index.
inline Bytes empty_skin() {
  Bytes b(92, 0);
  const uint16_t magic[4] = {0x0421, 0x043A, 0x0438, 0x043D};
  for (int i = 0; i < 4; ++i) put16(b, 2 * i, magic[i]);
  put32(b, 72, 0xFFFFFFFF);
  put32(b, 84, 92);
  return b;
}

// Appends an index entry (left, right, name) with an empty record and no
// children; returns the entry's offset.
inline uint32_t append_entry(Bytes& b, uint32_t left, uint32_t right, uint32_t name) {
  uint32_t at = static_cast<uint32_t>(b.size());
  put32(b, at, left);
  put32(b, at + 4, right);
  put32(b, at + 8, name);
  for (int i = 0; i < 7; ++i) put16(b, at + 12 + 2 * i, 16);
  put16(b, at + 12 + 14, 0);
  return at;
}
