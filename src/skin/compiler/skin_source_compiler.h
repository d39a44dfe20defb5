// The skin compiler: the text form of a skin (skins/README.md) in, the bytes
// of a skin file out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SkinCompileResult {
  std::vector<uint8_t> bytes;         // empty when compiling failed
  std::string error;                  // "FILE:LINE: what is wrong", or empty
  std::vector<std::string> warnings;  // "FILE:LINE: warning: ..."
  bool ok() const { return error.empty(); }
};

// `file_name` only labels the messages.
SkinCompileResult compile_skin_source(std::string_view text, std::string_view file_name);
