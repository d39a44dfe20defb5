/*
 * Writes a SkinSource as a little-endian binary skin. Writer::run sorts the named nodes by
 * compare_skin_names, and collect walks every node and child to number the distinct pictures,
 * fonts and strings by first use and to gather attribute names. The file then gets a header of
 * counts and offsets patched into a zeroed block, the name area, the three text lists as
 * zero-terminated UTF-16, and for each named node a three-word entry followed by its record tree.
 * Finally link turns the entries into a balanced search tree. Any limit that is exceeded throws a
 * Failure, which write_skin_file turns into a false return.
 */
#include "skin/compiler/skin_source_writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/utf.h"

namespace {

// Bytes per attribute element in each section; each entry must equal what write_attribute puts for
// that section, for example 4 for a string (name offset and index) and 20 for a picture.
constexpr uint32_t element_size[section_count] = {8, 8, 8, 4, 20, 8};
constexpr uint32_t max_pictures = 256;    // u8 index
constexpr uint32_t max_strings = 65536;   // u16 index
constexpr uint32_t name_area_end = 65536;  // u16 name offsets

struct Failure {
  SkinSourceError error;
};

[[noreturn]] void fail(int line, std::string message) { throw Failure{{line, std::move(message)}}; }

// Orders keys by compare_skin_names, so texts that compare equal under it share a single entry.
struct NameLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return compare_skin_names(a, b) < 0; }
};

// One of the three lists: distinct texts numbered by first use.
struct TextList {
  std::map<std::u16string, uint32_t, NameLess> index;
  // Points at the map's keys, which stay put in a std::map as entries are added.
  std::vector<const std::u16string*> items;

  // Repeats return the first index: adding "a", "b", "a" gives 0, 1, 0.
  uint32_t add(const std::u16string& text) {
    auto [it, fresh] = index.emplace(text, static_cast<uint32_t>(items.size()));
    if (fresh) items.push_back(&it->first);
    return it->second;
  }
  // Throws when the text is missing; collect adds every text before any record is written.
  uint32_t at(const std::u16string& text) const { return index.at(text); }
};

// Both collect and write_record use this order, so the numbering by first use matches the order in
// which the records are written.
std::vector<const SourceAttribute*> sorted_attributes(const SourceNode& node) {
  std::vector<const SourceAttribute*> sorted;
  for (const auto& a : node.attributes) sorted.push_back(&a);
  std::sort(sorted.begin(), sorted.end(), compiled_order);
  return sorted;
}

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

  void run(const SkinSource& source) {
    std::vector<const SourceNode*> order;
    for (const auto& node : source.nodes) order.push_back(&node);
    std::sort(order.begin(), order.end(),
              [](const SourceNode* a, const SourceNode* b) { return compare_skin_names(a->name, b->name) < 0; });
    // All counts and names must be known before the header and name area are written.
    for (const SourceNode* node : order) collect(*node);

    out_.assign(SkinFile::header_size, 0);
    const uint16_t magic[4] = {0x0421, 0x043A, 0x0438, 0x043D};
    for (int i = 0; i < 4; ++i) patch16(2 * i, magic[i]);
    write_names(order);
    patch32(76, static_cast<uint32_t>(pictures_.items.size()));
    patch32(80, static_cast<uint32_t>(fonts_.items.size()));
    // Offset 84 holds where the text lists begin, just after the name area.
    patch32(84, size());
    patch32(88, static_cast<uint32_t>(strings_.items.size()));
    for (const TextList* list : {&pictures_, &fonts_, &strings_}) {
      for (const std::u16string* text : list->items) put_string(*text);
    }
    while (out_.size() % 4) out_.push_back(0);

    std::vector<uint32_t> entries;
    for (const SourceNode* node : order) {
      entries.push_back(size());
      // Left and right tree links, which link patches later.
      put32(SkinFile::none);
      put32(SkinFile::none);
      put32(name_offsets_.at(node->name));
      write_record(*node);
    }
    // Offset 72 holds the root entry, or SkinFile::none when there are no named nodes.
    patch32(72, link(entries, 0, entries.size()));
  }

 private:
  uint32_t size() const { return static_cast<uint32_t>(out_.size()); }
  void put8(uint8_t v) { out_.push_back(v); }
  // Low byte first: 0x1234 is stored as 34 12.
  void put16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void put32(uint32_t v) {
    put16(static_cast<uint16_t>(v));
    put16(static_cast<uint16_t>(v >> 16));
  }
  void put_string(const std::u16string& text) {
    for (char16_t c : text) put16(c);
    put16(0);
  }
  void patch16(uint32_t at, uint16_t v) {
    out_[at] = static_cast<uint8_t>(v);
    out_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void patch32(uint32_t at, uint32_t v) {
    patch16(at, static_cast<uint16_t>(v));
    patch16(at + 2, static_cast<uint16_t>(v >> 16));
  }

  // Gathers what the lists and the name area must hold, in the order the
  // records will be written.
  void collect(const SourceNode& node) {
    // Counts children too, since every node becomes a record.
    if (++nodes_ > SkinFile::max_records) {
      fail(node.line, "more than " + std::to_string(SkinFile::max_records) + " nodes in one skin");
    }
    for (const SourceAttribute* a : sorted_attributes(node)) {
      attribute_names_.insert(a->name);
      if (a->section == Section::picture) {
        pictures_.add(a->text);
        // Checked after add, and a repeat does not grow the list, so only the 257th distinct
        // picture fails; indices then fit 0..255 in put8.
        if (pictures_.items.size() > max_pictures) fail(a->line, "more than 256 different pictures in one skin");
      } else if (a->section == Section::font) {
        fonts_.add(a->text);
      } else if (a->section == Section::string) {
        strings_.add(a->text);
        if (strings_.items.size() > max_strings) fail(a->line, "more than 65536 different strings in one skin");
      }
    }
    // A node's own attributes come before its children, the same pre-order in which write_record
    // writes them.
    for (const auto& child : node.children) collect(child);
  }

  // Attribute names first, as their offsets are 16-bit; then the names of
  // the named nodes that are not attribute names as well.
  void write_names(const std::vector<const SourceNode*>& order) {
    for (const auto& name : attribute_names_) {
      name_offsets_.emplace(name, size());
      put_string(name);
    }
    if (out_.size() > name_area_end) {
      fail(0, "attribute names take more than the first 64 KiB of the file (" + std::to_string(out_.size()) + " bytes)");
    }
    for (const SourceNode* node : order) {
      // A node name that is also an attribute name reuses that offset instead of being written
      // again.
      if (name_offsets_.emplace(node->name, size()).second) put_string(node->name);
    }
  }

  // The 16-byte head holds a start offset for each section, the end offset and the child count,
  // all relative to the record start. Four bytes per child follow, then the elements. For example,
  // with 2 children the first section starts at 24, and if it holds one 8-byte element the next
  // starts at 32.
  uint32_t write_record(const SourceNode& node) {
    auto attributes = sorted_attributes(node);
    uint32_t count[section_count] = {};
    for (const SourceAttribute* a : attributes) ++count[static_cast<int>(a->section)];
    uint32_t children = static_cast<uint32_t>(node.children.size());
    uint64_t end = 16 + 4 * uint64_t(children);
    for (int s = 0; s < section_count; ++s) end += uint64_t(count[s]) * element_size[s];
    // Offsets inside a record are 16-bit, so the whole record must stay within 65535 bytes.
    if (end > 0xFFFF) {
      fail(node.line, "node has too many attributes and children for one record (" + std::to_string(end) +
                          " bytes, at most 65535)");
    }

    uint32_t start = size();
    uint32_t field = 16 + 4 * children;
    for (int s = 0; s < section_count; ++s) {
      put16(static_cast<uint16_t>(field));
      field += count[s] * element_size[s];
    }
    put16(static_cast<uint16_t>(field));
    put16(static_cast<uint16_t>(children));
    // Placeholders for the children's absolute offsets, patched once each child record has been
    // written after this one.
    for (uint32_t i = 0; i < children; ++i) put32(0);
    for (const SourceAttribute* a : attributes) write_attribute(*a);
    for (uint32_t i = 0; i < children; ++i) patch32(start + 16 + 4 * i, write_record(node.children[i]));
    return start;
  }

  void write_attribute(const SourceAttribute& a) {
    put16(static_cast<uint16_t>(name_offsets_.at(a.name)));
    switch (a.section) {
      case Section::integer:
        // Two zero bytes pad the element so the value starts 4 bytes in.
        put16(0);
        put32(a.integer);
        break;
      case Section::font:
        put16(0);
        put32(fonts_.at(a.text));
        break;
      case Section::point:
        put16(0);
        put16(static_cast<uint16_t>(a.point.x));
        put16(static_cast<uint16_t>(a.point.y));
        break;
      case Section::string:
        put16(static_cast<uint16_t>(strings_.at(a.text)));
        break;
      case Section::picture: {
        const PictureRef& p = a.picture;
        for (uint16_t v : {p.x0, p.y0, p.x1, p.y1, p.x2, p.y2, p.x3, p.y3}) put16(v);
        put8(static_cast<uint8_t>(pictures_.at(a.text)));
        put8(p.flag);
        break;
      }
      case Section::color:
        put16(0);
        put8(a.color.red);
        put8(a.color.green);
        put8(a.color.blue);
        // The fourth colour byte is always written as 0; alpha is not stored.
        put8(0);
        break;
    }
  }

  // A balanced search tree over the entries, which are in name order.
  uint32_t link(const std::vector<uint32_t>& entries, size_t lo, size_t hi) {
    // Splits at the middle, which becomes the subtree root; with 5 entries, 2 is the root, 1 and 4
    // are its children, and 0 and 3 are their left leaves.
    if (lo >= hi) return SkinFile::none;
    size_t mid = (lo + hi) / 2;
    patch32(entries[mid], link(entries, lo, mid));
    patch32(entries[mid] + 4, link(entries, mid + 1, hi));
    return entries[mid];
  }

  std::vector<uint8_t>& out_;
  uint32_t nodes_ = 0;
  TextList pictures_, fonts_, strings_;
  std::set<std::u16string, NameLess> attribute_names_;
  std::map<std::u16string, uint32_t, NameLess> name_offsets_;
};

}  // namespace

// Writes into a local buffer, so bytes is left untouched on failure.
bool write_skin_file(const SkinSource& source, std::vector<uint8_t>& bytes, SkinSourceError& error) {
  try {
    std::vector<uint8_t> out;
    Writer(out).run(source);
    bytes = std::move(out);
    return true;
  } catch (const Failure& failure) {
    error = failure.error;
    return false;
  }
}
