/*
 * Turns the bytes of a skin file back into skin source text. Reader walks each named node's
 * records recursively into SourceNodes, checking every font, string and picture reference against
 * the file's lists. It throws Failure on the first bad one, which read_skin_source catches into
 * its error. format_skin_source then prints the nodes in name order, each node's attributes in
 * compiled order, and children with their string attributes "type" and "id" folded into the
 * "child" line.
 */
#include "skin/compiler/skin_source_dumper.h"

#include <algorithm>
#include <cstdio>

#include "base/utf.h"

namespace {

struct Failure {
  std::string message;
};

class Reader {
 public:
  explicit Reader(const SkinFile& file) : file_(file) {}

  // where is the path shown in errors: the top-level name, then one child index per level, so
  // "main/0/2" is the third child of the first child.
  SourceNode node(NodeRecord record, const std::u16string& where) {
    SourceNode node;
    for (SkinAttribute& a : file_.attributes(record)) node.attributes.push_back(attribute(a, where));
    for (uint32_t i = 0; i < file_.child_count(record); ++i) {
      node.children.push_back(this->node(file_.child_record(record, i), where + u"/" + index_text(i)));
    }
    return node;
  }

 private:
  static std::u16string index_text(uint32_t i) { return from_utf8(std::to_string(i)); }

  [[noreturn]] static void fail(const std::u16string& where, const std::string& what) {
    throw Failure{"node " + to_utf8(where) + ": " + what};
  }

  SourceAttribute attribute(SkinAttribute& a, const std::u16string& where) {
    if (a.name_damaged) fail(where, "an attribute name lies outside the file or is not terminated");
    SourceAttribute out;
    // Each attribute is converted once, so its name can be moved out.
    out.name = std::move(a.name);
    out.section = a.section;
    std::string name = "attribute '" + to_utf8(out.name) + "'";
    switch (a.section) {
      case Section::integer:
        out.integer = a.value;
        break;
      case Section::font:
        if (a.value >= file_.font_count()) fail(where, name + " refers past the font list");
        out.text = file_.font_description(a.value);
        break;
      case Section::point:
        out.point = a.point;
        break;
      case Section::string:
        if (a.value >= file_.string_count()) fail(where, name + " refers past the string list");
        out.text = file_.text(a.value);
        break;
      case Section::picture:
        if (a.picture.index >= file_.picture_count()) fail(where, name + " refers past the picture list");
        out.picture = a.picture;
        // Both the reference and the picture's name are kept; the printed form names the picture
        // by that text.
        out.text = file_.picture_name(a.picture.index);
        break;
      case Section::color:
        out.color = a.color;
        break;
    }
    return out;
  }

  const SkinFile& file_;
};

bool is_identifier(std::u16string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    // A letter or underscore may stand anywhere, a digit anywhere but first: "a1" and "_x" pass,
    // "1a" and "a-b" do not.
    if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
  }
  return true;
}

bool is_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A string literal: printable text as UTF-8, the rest escaped, lone
// surrogates as \u escapes so that every code unit survives.
std::string quoted(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (c == u'"') {
      out += "\\\"";
    } else if (c == u'\\') {
      out += "\\\\";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c == u'\r') {
      out += "\\r";
    } else if (pair) {
      out += to_utf8(text.substr(i, 2));
      ++i;
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || is_surrogate(c)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += to_utf8(std::u16string_view(&c, 1));
    }
  }
  return out + "\"";
}

std::string name_text(std::u16string_view name) {
  return is_identifier(name) ? to_utf8(name) : quoted(name);
}

std::string value_text(const SourceAttribute& a) {
  switch (a.section) {
    case Section::integer:
      // Printed as signed, so 0xFFFFFFFF appears as integer -1.
      return "integer " + std::to_string(static_cast<int32_t>(a.integer));
    case Section::font:
      return "font " + quoted(a.text);
    case Section::point:
      return "point " + std::to_string(a.point.x) + " " + std::to_string(a.point.y);
    case Section::string:
      return "string " + quoted(a.text);
    case Section::picture: {
      const PictureRef& p = a.picture;
      std::string out = "picture " + quoted(a.text);
      for (int v : {p.x0, p.y0, p.x3, p.y3}) out += " " + std::to_string(v);
      // The inner rectangle is printed only when it differs from the outer one, and the flag only
      // when it is non-zero: outer 0 0 10 10 with an equal inner rectangle and flag 0 prints just
      // picture "name" 0 0 10 10.
      if (p.x1 != p.x0 || p.y1 != p.y0 || p.x2 != p.x3 || p.y2 != p.y3) {
        out += " inner";
        for (int v : {p.x1, p.y1, p.x2, p.y2}) out += " " + std::to_string(v);
      }
      if (p.flag != 0) out += " flag " + std::to_string(p.flag);
      return out;
    }
    case Section::color: {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "color #%02X%02X%02X", a.color.red, a.color.green, a.color.blue);
      return buffer;
    }
  }
  return {};
}

const SourceAttribute* find_string(const SourceNode& node, std::u16string_view name) {
  for (const auto& a : node.attributes) {
    // Returns the first match; names compare code unit by code unit, not through
    // compare_skin_names.
    if (a.section == Section::string && a.name == name) return &a;
  }
  return nullptr;
}

void format_body(const SourceNode& node, int depth, const SourceAttribute* kind, const SourceAttribute* id,
                 std::string& out) {
  std::string indent(4 * depth, ' ');
  // In the compiled order, which a damaged or foreign file need not have.
  std::vector<const SourceAttribute*> sorted;
  for (const auto& a : node.attributes) {
    if (&a != kind && &a != id) sorted.push_back(&a);
  }
  // Stable, so attributes with the same section and name keep their order in the file.
  std::stable_sort(sorted.begin(), sorted.end(), compiled_order);
  for (const SourceAttribute* a : sorted) out += indent + name_text(a->name) + " = " + value_text(*a) + "\n";
  for (const auto& child : node.children) {
    // "child KIND ID {" stands for the string attributes "type" and "id".
    const SourceAttribute* child_kind = find_string(child, u"type");
    // An id goes on the child line only together with a kind.
    const SourceAttribute* child_id = child_kind ? find_string(child, u"id") : nullptr;
    // An empty kind gives a bare "child {" line, and an empty kind or id stays in the body as an
    // ordinary string attribute.
    if (child_kind && child_kind->text.empty()) child_kind = child_id = nullptr;
    if (child_id && child_id->text.empty()) child_id = nullptr;
    out += indent + "child";
    if (child_kind) out += " " + name_text(child_kind->text);
    if (child_id) out += " " + name_text(child_id->text);
    out += " {\n";
    format_body(child, depth + 1, child_kind, child_id, out);
    out += indent + "}\n";
  }
}

}  // namespace

bool read_skin_source(const SkinFile& file, SkinSource& source, std::string& error) {
  try {
    SkinSource read;
    for (const auto& [name, record] : file.named_nodes()) {
      SourceNode node = Reader(file).node(record, name);
      node.name = name;
      read.nodes.push_back(std::move(node));
    }
    // In name order, which a damaged or foreign index need not give.
    std::stable_sort(read.nodes.begin(), read.nodes.end(), [](const SourceNode& a, const SourceNode& b) {
      return compare_skin_names(a.name, b.name) < 0;
    });
    // source is replaced only on success; on a Failure it is left as it was and error holds the
    // message.
    source = std::move(read);
    return true;
  } catch (const Failure& failure) {
    error = failure.message;
    return false;
  }
}

std::string format_skin_source(const SkinSource& source) {
  std::string out;
  for (const auto& node : source.nodes) {
    // Consecutive nodes are separated by one blank line.
    if (!out.empty()) out += "\n";
    out += "node " + name_text(node.name) + " {\n";
    format_body(node, 1, nullptr, nullptr, out);
    out += "}\n";
  }
  return out;
}

SkinDumpResult dump_skin_file(std::span<const uint8_t> bytes) {
  SkinDumpResult result;
  auto file = SkinFile::open(bytes);
  if (!file) {
    result.error = "not a skin file, or a damaged one";
    return result;
  }
  SkinSource source;
  // On a read failure, text stays empty and error carries the node path and the problem.
  if (read_skin_source(*file, source, result.error)) result.text = format_skin_source(source);
  return result;
}
