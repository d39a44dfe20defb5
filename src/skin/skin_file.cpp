/*
 * Reads the binary skin format in place over a byte span that it views. open() checks the header
 * and splits the string area into the picture, font and string lists. It then validates the name
 * index and every node record reachable from it before returning a reader. Lookups then run from
 * the name index to a node record, then to one of its sections, then to an attribute. The name
 * index is a binary search tree of entries, each followed directly by its node record. The
 * attributes in each section are searched by name in binary order.
 */
#include "skin/skin_file.h"

#include <cstring>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "base/byte_coding.h"
#include "base/log.h"

// How damage is handled. The whole file is refused (logged) when what every
// lookup depends on is broken: the string area with its three lists, the name
// index (entries outside the file, unterminated names, cycles) and the node
// records reachable from it (heads, section bounds, child lists outside the
// file, trees deeper than max_depth or larger than max_records). Damage that
// only one attribute depends on (a name offset leading outside the file or to
// an unterminated name, a list index past its list) makes that attribute
// absent, as if the skin did not set it, so the rest of the skin still works.

namespace {

// The first four 16-bit units of any accepted file must equal these, in this order.
constexpr uint16_t magic[4] = {0x0421, 0x043A, 0x0438, 0x043D};
// An index entry holds a left link, a right link and a name offset, each 32 bits; its node record
// starts right after it.
constexpr uint32_t entry_head_size = 12;
// A record head holds seven 16-bit section bounds relative to the record (offsets 0 to 12) and the
// child count at 14. A list of 32-bit child record offsets follows the head.
constexpr uint32_t record_head_size = 16;
// Bytes per attribute in each section, indexed by the Section value. A section's attribute count
// is its byte length divided by this. Example: 20 bytes in an 8-byte section give 2 attributes,
// and the 4 leftover bytes are ignored.
constexpr uint32_t element_size[section_count] = {8, 8, 8, 4, 20, 8};

// Compares length with the room left after offset instead of adding the two, so the test cannot
// wrap. The 64-bit parameters let callers pass sums that exceed 32 bits.
bool fits(std::span<const uint8_t> bytes, uint64_t offset, uint64_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

// Callers check the bounds; nothing in the file is aligned.
uint16_t u16_at(std::span<const uint8_t> bytes, uint32_t offset) {
  return load_le16(bytes.data() + offset);
}

uint32_t u32_at(std::span<const uint8_t> bytes, uint32_t offset) {
  return load_le32(bytes.data() + offset);
}

// Offset just past the zero unit of the string at `offset`, or none.
std::optional<uint32_t> string_end(std::span<const uint8_t> bytes, uint32_t offset) {
  // Steps two bytes at a time. A string whose zero unit would lie past the end, including one that
  // ends on a single odd byte, has no end.
  for (uint64_t at = offset; fits(bytes, at, 2); at += 2) {
    if (u16_at(bytes, static_cast<uint32_t>(at)) == 0) return static_cast<uint32_t>(at + 2);
  }
  return std::nullopt;
}

}  // namespace

int compare_skin_names(std::u16string_view a, std::u16string_view b) {
  // char16_t is unsigned, so this is code-unit order with a prefix first.
  int c = a.compare(b);
  // Normalised to -1, 0 or 1, the same range compare_skin_name returns.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares a wanted name with the zero-terminated name stored at offset, unit by unit and without
// copying it. A negative result means wanted sorts first; none means the stored name runs off the
// end. Example: wanted u"ab" against stored "abc" matches two units, then finds 'c' instead of
// zero at i == 2 and returns -1.
std::optional<int> compare_skin_name(std::u16string_view wanted, std::span<const uint8_t> bytes, uint32_t offset) {
  for (size_t i = 0;; ++i) {
    uint64_t at = uint64_t(offset) + 2 * i;
    if (!fits(bytes, at, 2)) return std::nullopt;
    uint16_t unit = u16_at(bytes, static_cast<uint32_t>(at));
    if (i == wanted.size()) return unit == 0 ? 0 : -1;
    if (unit == 0) return 1;
    if (wanted[i] != unit) return wanted[i] < unit ? -1 : 1;
  }
}

std::optional<std::u16string> read_skin_string(std::span<const uint8_t> bytes, uint32_t offset) {
  auto end = string_end(bytes, offset);
  if (!end) return std::nullopt;
  // Length in units is (end - offset) / 2 - 1. Example: a string at 100 whose zero unit is at 106
  // gives end 108 and 3 units.
  std::u16string text((*end - offset) / 2 - 1, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = u16_at(bytes, static_cast<uint32_t>(offset + 2 * i));
  return text;
}

std::optional<SkinFile> SkinFile::open(std::span<const uint8_t> bytes) {
  // The size check must come first, because the magic and the header fields at 72 to 91 are read
  // without further bounds checks.
  if (bytes.size() < header_size) return std::nullopt;
  for (uint32_t i = 0; i < 4; ++i) {
    if (u16_at(bytes, 2 * i) != magic[i]) return std::nullopt;
  }
  SkinFile file(bytes);
  const char* damage = nullptr;
  // Every offset in the format is 32 bits, so bytes beyond that range could not be addressed.
  if (bytes.size() > 0xFFFFFFFFu) {
    damage = "larger than its 32-bit offsets can address";
  } else if (!file.read_lists()) {
    damage = "the string area does not hold its pictures, fonts and strings";
  } else if (!file.check_index()) {
    damage = "the name index leaves the file, has an unterminated name or a cycle";
  } else if (!file.check_trees()) {
    damage = "a node record or child list leaves the file, or a tree is too deep or too large";
  }
  if (damage) {
    log() << "SkinFile::open damaged skin refused: " << damage << "\n";
    return std::nullopt;
  }
  // The reader views the given bytes, so those bytes must outlive it.
  return file;
}

bool SkinFile::read_lists() {
  root_ = u32_at(bytes_, 72);
  picture_count_ = u32_at(bytes_, 76);
  font_count_ = u32_at(bytes_, 80);
  uint32_t area = u32_at(bytes_, 84);
  string_count_ = u32_at(bytes_, 88);
  uint64_t total = uint64_t(picture_count_) + font_count_ + string_count_;
  // Every string takes at least its zero unit: this rejects absurd counts
  // before anything is allocated for them.
  if (area > bytes_.size() || total > (bytes_.size() - area) / 2) return false;
  list_offsets_.reserve(static_cast<size_t>(total));
  uint32_t at = area;
  // Pictures, then fonts, then texts lie back to back in one run. Each start is recorded, and the
  // next string begins just past the previous zero unit.
  for (uint64_t i = 0; i < total; ++i) {
    auto end = string_end(bytes_, at);
    if (!end) return false;
    list_offsets_.push_back(at);
    at = *end;
  }
  return true;
}

// Depth-first walk from root_ with an explicit stack, where none marks an absent link. Each entry
// must hold its own head plus a record head, and its name must be terminated.
bool SkinFile::check_index() {
  std::unordered_set<uint32_t> seen;
  std::vector<uint32_t> pending;
  if (root_ != none) pending.push_back(root_);
  while (!pending.empty()) {
    uint32_t entry = pending.back();
    pending.pop_back();
    // A second visit means a cycle or two parents: not a search tree.
    if (!seen.insert(entry).second) return false;
    if (!fits(bytes_, entry, entry_head_size + record_head_size)) return false;
    if (!string_end(bytes_, u32_at(bytes_, entry + 8))) return false;
    for (uint32_t link : {u32_at(bytes_, entry), u32_at(bytes_, entry + 4)}) {
      if (link != none) pending.push_back(link);
    }
  }
  // This count caps the walks in find_named_node and named_nodes.
  index_entries_ = static_cast<uint32_t>(seen.size());
  return true;
}

// Checks that the seven bounds never decrease and that the last bound lies within the file. It
// also checks that the child list fits after the head. Each child offset is checked only when that
// child is visited.
bool SkinFile::check_record(uint32_t offset) const {
  if (!fits(bytes_, offset, record_head_size)) return false;
  for (int s = 0; s < section_count; ++s) {
    if (u16_at(bytes_, offset + 2 * s) > u16_at(bytes_, offset + 2 * s + 2)) return false;
  }
  if (!fits(bytes_, offset, u16_at(bytes_, offset + 12))) return false;
  return fits(bytes_, uint64_t(offset) + record_head_size, uint64_t(u16_at(bytes_, offset + 14)) * 4);
}

bool SkinFile::check_trees() {
  // Walks every tree as element loading will expand it (a shared subtree
  // counts once per parent), iteratively, within the depth and size limits.
  struct Visit {
    uint32_t offset;
    uint32_t depth;
  };
  std::vector<Visit> pending;
  // The roots are the records of all named nodes, each at depth 1.
  for (const auto& [name, record] : named_nodes()) pending.push_back({record.offset, 1});
  uint32_t visited = 0;
  while (!pending.empty()) {
    Visit v = pending.back();
    pending.pop_back();
    // Counting visits rather than distinct records makes a subtree shared by two parents count
    // twice. Example: if max_depth were 3, a root, a child and a grandchild would pass, and a
    // great-grandchild would fail.
    if (++visited > max_records || v.depth > max_depth || !check_record(v.offset)) return false;
    uint32_t children = u16_at(bytes_, v.offset + 14);
    for (uint32_t i = 0; i < children; ++i) {
      pending.push_back({u32_at(bytes_, v.offset + record_head_size + 4 * i), v.depth + 1});
    }
    // Refuses as soon as the pending work exceeds the limit, since a single record can push up to
    // 65,535 children.
    if (pending.size() > max_records) return false;
  }
  return true;
}

std::u16string SkinFile::list_string(uint32_t i) const {
  if (i >= list_offsets_.size()) throw std::out_of_range("SkinFile: list index past the end of its list");
  // This read cannot fail: read_lists found a terminator for every stored offset.
  return *read_skin_string(bytes_, list_offsets_[i]);
}

std::u16string SkinFile::picture_name(uint32_t i) const {
  if (i >= picture_count_) throw std::out_of_range("SkinFile::picture_name: index past the picture list");
  return list_string(i);
}

std::u16string SkinFile::font_description(uint32_t i) const {
  if (i >= font_count_) throw std::out_of_range("SkinFile::font_description: index past the font list");
  // Fonts follow the pictures in the shared list. Example: with 3 pictures, font 0 is list entry
  // 3.
  return list_string(picture_count_ + i);
}

std::u16string SkinFile::text(uint32_t i) const {
  if (i >= string_count_) throw std::out_of_range("SkinFile::text: index past the string list");
  return list_string(picture_count_ + font_count_ + i);
}

// Binary search of the name tree. A wanted name that sorts first follows the link at the entry's
// start; any other name follows the link at +4. The returned record starts right after the
// matching entry.
std::optional<NodeRecord> SkinFile::find_named_node(std::u16string_view name) const {
  uint32_t entry = root_;
  // The index was checked to be a tree when the file was opened; the step
  // limit keeps the search finite all the same.
  for (uint32_t steps = 0; entry != none && steps < index_entries_; ++steps) {
    if (!fits(bytes_, entry, entry_head_size)) return std::nullopt;
    auto order = compare_skin_name(name, bytes_, u32_at(bytes_, entry + 8));
    if (!order) return std::nullopt;
    if (*order == 0) return NodeRecord{entry + entry_head_size};
    entry = u32_at(bytes_, *order < 0 ? entry : entry + 4);
  }
  return std::nullopt;
}

std::vector<std::pair<std::u16string, NodeRecord>> SkinFile::named_nodes() const {
  // In-order walk with an explicit stack, bounded by the number of entries.
  std::vector<std::pair<std::u16string, NodeRecord>> result;
  std::vector<uint32_t> stack;
  uint32_t entry = root_;
  uint32_t steps = 0;
  // Each entry is pushed once and popped once, so 2 * index_entries_ steps cover a valid tree; the
  // cap also ends the walk when the links do not form one.
  while ((entry != none || !stack.empty()) && steps++ <= 2 * index_entries_) {
    if (entry != none) {
      stack.push_back(entry);
      entry = u32_at(bytes_, entry);
      continue;
    }
    entry = stack.back();
    stack.pop_back();
    // check_index found a terminator for every reachable name; the empty fallback only keeps this
    // call from failing.
    result.emplace_back(read_skin_string(bytes_, u32_at(bytes_, entry + 8)).value_or(u""),
                        NodeRecord{entry + entry_head_size});
    entry = u32_at(bytes_, entry + 4);
  }
  return result;
}

uint32_t SkinFile::child_count(NodeRecord record) const {
  // Returns 0 rather than failing when the head or the child list does not fit.
  if (!fits(bytes_, record.offset, record_head_size)) return 0;
  uint32_t count = u16_at(bytes_, record.offset + 14);
  return fits(bytes_, uint64_t(record.offset) + record_head_size, uint64_t(count) * 4) ? count : 0;
}

NodeRecord SkinFile::child_record(NodeRecord record, uint32_t i) const {
  // Going through child_count means a list that does not fit throws here instead of being read.
  if (i >= child_count(record)) throw std::out_of_range("SkinFile::child_record: index past the child count");
  return NodeRecord{u32_at(bytes_, record.offset + record_head_size + 4 * i)};
}

// Section k runs from bound k to bound k+1, both relative to the record. Example: bounds 16 and 40
// in an 8-byte section give begin record + 16 and count 3. A reversed section, or one that leaves
// the file, is empty.
SkinFile::SectionSpan SkinFile::section(NodeRecord record, Section s) const {
  if (!fits(bytes_, record.offset, record_head_size)) return {};
  int k = static_cast<int>(s);
  uint32_t begin = u16_at(bytes_, record.offset + 2 * k);
  uint32_t end = u16_at(bytes_, record.offset + 2 * k + 2);
  if (end < begin || !fits(bytes_, record.offset, end)) return {};
  return {record.offset + begin, (end - begin) / element_size[k]};
}

uint32_t SkinFile::attribute_count(NodeRecord record, Section s) const { return section(record, s).count; }

// Binary search, so the stored attributes of each section must be sorted in compare_skin_names
// order. A stored name that runs off the end stops the search and makes the attribute absent.
std::optional<uint32_t> SkinFile::find_attribute(NodeRecord record, Section s, std::u16string_view name) const {
  SectionSpan span = section(record, s);
  uint32_t size = element_size[static_cast<int>(s)];
  uint32_t lo = 0, hi = span.count;
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    uint32_t element = span.begin + mid * size;
    // The name offset is only 16 bits, so attribute names can lie only in the first 65,536 bytes
    // of the file.
    auto order = compare_skin_name(name, bytes_, u16_at(bytes_, element));
    if (!order) return std::nullopt;
    if (*order == 0) return element;
    if (*order < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return std::nullopt;
}

std::optional<uint32_t> SkinFile::integer(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::integer, name);
  if (!element) return std::nullopt;
  return u32_at(bytes_, *element + 4);
}

std::optional<uint32_t> SkinFile::font_index(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::font, name);
  if (!element) return std::nullopt;
  uint32_t index = u32_at(bytes_, *element + 4);
  // An index at or past the file's font count makes the attribute absent.
  if (index >= font_count_) return std::nullopt;
  return index;
}

std::optional<Point> SkinFile::point(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::point, name);
  if (!element) return std::nullopt;
  // Both coordinates are signed: a stored 0xFFFF reads as -1.
  return Point{static_cast<int16_t>(u16_at(bytes_, *element + 4)), static_cast<int16_t>(u16_at(bytes_, *element + 6))};
}

std::optional<uint32_t> SkinFile::string_index(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::string, name);
  if (!element) return std::nullopt;
  // In this 4-byte element the string index is the 16 bits at +2, after the name offset at +0.
  uint32_t index = u16_at(bytes_, *element + 2);
  if (index >= string_count_) return std::nullopt;
  return index;
}

std::optional<std::u16string> SkinFile::string(NodeRecord record, std::u16string_view name) const {
  auto index = string_index(record, name);
  if (!index) return std::nullopt;
  return text(*index);
}

namespace {

// Eight 16-bit coordinates run from +2 to +17, then the picture index at +18 and the flag at +19,
// one byte each. Because the index is one byte, only pictures 0 to 255 can be referenced.
PictureRef picture_at(std::span<const uint8_t> bytes, uint32_t element) {
  PictureRef p;
  uint16_t* fields[] = {&p.x0, &p.y0, &p.x1, &p.y1, &p.x2, &p.y2, &p.x3, &p.y3};
  for (int i = 0; i < 8; ++i) *fields[i] = u16_at(bytes, element + 2 + 2 * i);
  p.index = bytes[element + 18];
  p.flag = bytes[element + 19];
  return p;
}

Color color_at(std::span<const uint8_t> bytes, uint32_t element) {
  // The three bytes at +4 to +6 become the first three Color arguments, with the fourth fixed at
  // 255.
  return Color(bytes[element + 4], bytes[element + 5], bytes[element + 6], 255);
}

}  // namespace

std::optional<PictureRef> SkinFile::picture(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::picture, name);
  if (!element) return std::nullopt;
  PictureRef p = picture_at(bytes_, *element);
  if (p.index >= picture_count_) return std::nullopt;
  return p;
}

std::optional<Color> SkinFile::color(NodeRecord record, std::u16string_view name) const {
  auto element = find_attribute(record, Section::color, name);
  if (!element) return std::nullopt;
  return color_at(bytes_, *element);
}

// Lists every attribute of the record section by section, in stored order. It skips the index
// checks of the typed getters and sets name_damaged when a name cannot be read.
std::vector<SkinAttribute> SkinFile::attributes(NodeRecord record) const {
  std::vector<SkinAttribute> result;
  for (int k = 0; k < section_count; ++k) {
    Section s = static_cast<Section>(k);
    SectionSpan span = section(record, s);
    for (uint32_t i = 0; i < span.count; ++i) {
      uint32_t element = span.begin + i * element_size[k];
      SkinAttribute a;
      a.section = s;
      auto name = read_skin_string(bytes_, u16_at(bytes_, element));
      a.name_damaged = !name;
      if (name) a.name = std::move(*name);
      switch (s) {
        case Section::integer:
        case Section::font:
          a.value = u32_at(bytes_, element + 4);
          break;
        case Section::point:
          a.point = {static_cast<int16_t>(u16_at(bytes_, element + 4)), static_cast<int16_t>(u16_at(bytes_, element + 6))};
          break;
        case Section::string:
          a.value = u16_at(bytes_, element + 2);
          break;
        case Section::picture:
          a.picture = picture_at(bytes_, element);
          break;
        case Section::color:
          a.color = color_at(bytes_, element);
          break;
      }
      result.push_back(std::move(a));
    }
  }
  return result;
}
