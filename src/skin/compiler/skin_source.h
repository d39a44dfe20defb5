// The parsed text form of a skin: named top-level nodes, each with typed
// attributes and nested children, as the compiler writes them into a skin
// file and the dumper reads them back.
#pragma once
#include <string>
#include <vector>

#include "skin/skin_file.h"

struct SourceAttribute {
  std::u16string name;
  Section section = Section::integer;
  int line = 0;
  uint32_t integer = 0;  // integer section
  std::u16string text;   // font description, string text, picture name
  Point point;
  PictureRef picture;  // coordinates and flag; the index is the writer's
  Color color;
};

// The order of attributes in a compiled record: by section, then by name.
inline bool compiled_order(const SourceAttribute* a, const SourceAttribute* b) {
  if (a->section != b->section) return a->section < b->section;
  return compare_skin_names(a->name, b->name) < 0;
}

struct SourceNode {
  std::u16string name;  // top-level nodes only
  int line = 0;
  std::vector<SourceAttribute> attributes;
  std::vector<SourceNode> children;
};

struct SkinSource {
  std::vector<SourceNode> nodes;
};

// A compile failure, with the source line it concerns (0 for none).
struct SkinSourceError {
  int line = 0;
  std::string message;
};
