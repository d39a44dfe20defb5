// The skin dumper: turns a skin file back into the text form that the
// compiler reads (skins/README.md).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "skin/compiler/skin_source.h"

struct SkinDumpResult {
  std::string text;
  std::string error;  // why the file cannot be written as text, or empty
  bool ok() const { return error.empty(); }
};

// Fails for files that are not skins and for references the text form cannot
// express (an attribute name or list index outside the file).
SkinDumpResult dump_skin_file(std::span<const uint8_t> bytes);

// The parts, for callers that hold a SkinFile or a SkinSource already.
bool read_skin_source(const SkinFile& file, SkinSource& source, std::string& error);
std::string format_skin_source(const SkinSource& source);
