// Reader of compiled skin files: a checked view over the file's bytes, which
// the loaded skin keeps for as long as it holds the skin. Lookups search the
// bytes in place; nothing is parsed into a tree.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/point.h"

// One node record of a skin file; valid only with the SkinFile that gave it.
struct NodeRecord {
  uint32_t offset = 0;
  friend bool operator==(NodeRecord, NodeRecord) = default;
};

// The six attribute sections of a node record, in file order.
enum class Section : uint8_t { integer, font, point, string, picture, color };
inline constexpr int section_count = 6;

// A picture reference as stored: the part of picture `index` given by its
// outer corners (x0, y0)-(x3, y3), the inner corners (x1, y1)-(x2, y2) of its
// nine-slice grid, and a flag byte handed to drawing unchanged.
struct PictureRef {
  uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  uint8_t index = 0;
  uint8_t flag = 0;
  friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

// One attribute element as read from a section, for tools that walk a whole
// record (the dumper, the fuzzer). `value` is the integer, or the font or
// string index; `name_damaged` is set when the name offset does not lead to a
// zero-terminated name inside the file.
struct SkinAttribute {
  Section section = Section::integer;
  std::u16string name;
  bool name_damaged = false;
  uint32_t value = 0;
  Point point;
  PictureRef picture;
  Color color;
};

class SkinFile {
 public:
  static constexpr uint32_t header_size = 92;
  static constexpr uint32_t none = 0xFFFFFFFF;
  // Limits on the element trees a file may describe, so that building them
  // (recursively, one element per record reached) stays bounded even when
  // child offsets form a cycle or share subtrees exponentially.
  static constexpr uint32_t max_depth = 64;
  static constexpr uint32_t max_records = 65536;

  // No value when the bytes are not a skin (shorter than the header, wrong
  // magic: silently) or when its structure is damaged (logged). The bytes
  // must outlive the returned object and every record taken from it.
  static std::optional<SkinFile> open(std::span<const uint8_t> bytes);

  std::span<const uint8_t> bytes() const { return bytes_; }

  // The three lists of the string area.
  uint32_t picture_count() const { return picture_count_; }
  uint32_t font_count() const { return font_count_; }
  uint32_t string_count() const { return string_count_; }
  std::u16string picture_name(uint32_t i) const;
  std::u16string font_description(uint32_t i) const;
  std::u16string text(uint32_t i) const;

  // The record of the index entry with this name.
  std::optional<NodeRecord> find_named_node(std::u16string_view name) const;
  // Every index entry, in name order.
  std::vector<std::pair<std::u16string, NodeRecord>> named_nodes() const;

  uint32_t child_count(NodeRecord record) const;
  // Throws std::out_of_range when i >= child_count(record).
  NodeRecord child_record(NodeRecord record, uint32_t i) const;

  uint32_t attribute_count(NodeRecord record, Section section) const;
  bool has_attributes(NodeRecord record, Section section) const { return attribute_count(record, section) != 0; }

  // Attribute lookups: no value when the name is absent from its section, or
  // when the element found refers outside its list (font, string, picture
  // index) — such a reference is treated as absent.
  std::optional<uint32_t> integer(NodeRecord record, std::u16string_view name) const;
  std::optional<uint32_t> font_index(NodeRecord record, std::u16string_view name) const;
  // Raw coordinates; high-density doubling is the loaded skin's business.
  std::optional<Point> point(NodeRecord record, std::u16string_view name) const;
  std::optional<uint32_t> string_index(NodeRecord record, std::u16string_view name) const;
  std::optional<PictureRef> picture(NodeRecord record, std::u16string_view name) const;
  // Alpha is always 255.
  std::optional<Color> color(NodeRecord record, std::u16string_view name) const;

  // Convenience forms with the caller's default.
  uint32_t get_integer(NodeRecord record, std::u16string_view name, uint32_t fallback) const {
    return integer(record, name).value_or(fallback);
  }
  // The text the string attribute refers to.
  std::optional<std::u16string> string(NodeRecord record, std::u16string_view name) const;

  // Every element of every section, in file order.
  std::vector<SkinAttribute> attributes(NodeRecord record) const;

 private:
  explicit SkinFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool read_lists();
  bool check_index();
  bool check_trees();
  bool check_record(uint32_t offset) const;

  struct SectionSpan {
    uint32_t begin = 0;
    uint32_t count = 0;
  };
  SectionSpan section(NodeRecord record, Section section) const;
  std::optional<uint32_t> find_attribute(NodeRecord record, Section section, std::u16string_view name) const;
  std::u16string list_string(uint32_t i) const;

  std::span<const uint8_t> bytes_;
  uint32_t root_ = none;
  uint32_t picture_count_ = 0;
  uint32_t font_count_ = 0;
  uint32_t string_count_ = 0;
  uint32_t index_entries_ = 0;
  std::vector<uint32_t> list_offsets_;  // P + F + S string starts
};

// Compares a name with the zero-terminated name at `offset` in `bytes` in
// skin name order (code units as unsigned 16-bit values, a prefix first).
// No value when the stored name is not terminated inside the bytes.
std::optional<int> compare_skin_name(std::u16string_view wanted, std::span<const uint8_t> bytes, uint32_t offset);
// Skin name order of two names: negative, zero or positive.
int compare_skin_names(std::u16string_view a, std::u16string_view b);
// The zero-terminated UTF-16LE string at `offset`; no value when it is not
// terminated inside the bytes.
std::optional<std::u16string> read_skin_string(std::span<const uint8_t> bytes, uint32_t offset);
