// Writes a SkinSource as a skin file. The output depends only on what the
// source says, not on the order it says it in: named nodes and attributes are
// sorted by name, list entries are numbered by first use in that order, so a
// dumped and recompiled skin comes out byte for byte the same.
#pragma once
#include <cstdint>
#include <vector>

#include "skin/compiler/skin_source.h"

// False (and `error` set) when the skin does not fit the format's fields: more
// than 256 pictures or 65,536 strings, a node record over 64 KiB, attribute
// names beyond the first 64 KiB, more than SkinFile::max_records nodes.
bool write_skin_file(const SkinSource& source, std::vector<uint8_t>& bytes, SkinSourceError& error);
