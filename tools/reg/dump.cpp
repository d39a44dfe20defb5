/*
 * Turns a registry subtree into dump text, and dump text back into writes. Export walks keys depth
 * first, writing a key line and then quoted value lines through value_text; parse_dump reads line
 * by line, keeps the last key line as the current key and gives each value line that key's root
 * and sub-key. Parsing stops at the first bad line, so a caller gets either every entry or only
 * the error.
 */
#include "dump.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "base/utf.h"
#include "value_text.h"

using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;

namespace {

// Key lines carry no escapes, so a path must read back as it was written.
bool writable_in_key_line(const std::u16string& path) {
  // Key lines cannot escape a control character such as a newline, and a path that does not come
  // back unchanged from UTF-8 is refused too.
  for (char16_t c : path)
    if (c < 0x20) return false;
  return from_utf8(to_utf8(path)) == path;
}

std::string key_line(RegistryRoot root, const std::u16string& sub_key) {
  std::string line = "[" + std::string(root_name(root));
  if (!sub_key.empty()) line += "\\" + to_utf8(sub_key);
  return line + "]\n";
}

bool export_tree(platform::RegistryStore& store, RegistryRoot root, const std::u16string& sub_key, bool key_line_always,
                 std::ostream& out, std::ostream& errors) {
  // A refused key is reported and its whole subtree left out, while its siblings go on.
  if (!writable_in_key_line(sub_key)) {
    errors << "vantoro-reg: skipped a key whose name has a control character: "
           << root_name(root) << "\\" << quoted(sub_key) << "\n";
    return false;
  }
  const auto names = store.value_names(root, sub_key);
  // Keys below the start get a line even without values, so empty keys come back on import.
  if (key_line_always || !names.empty()) out << key_line(root, sub_key);
  for (const auto& name : names) {
    if (auto value = store.get_value(root, sub_key, name)) out << quoted(name) << "=" << value_text(*value) << "\n";
  }
  bool complete = true;
  for (const auto& child : store.subkeys(root, sub_key)) {
    const std::u16string path = sub_key.empty() ? child : sub_key + u"\\" + child;
    // The recursion runs before && so a failure does not skip later siblings.
    complete = export_tree(store, root, path, true, out, errors) && complete;
  }
  return complete;
}

// What follows "type:" on a value line.
std::optional<RegistryValue> parse_data(TypeWord word, std::string_view text, std::string& error) {
  const RegistryType type = word.type;
  // A raw type word takes hex bytes as data whatever the type.
  if (word.raw) {
    if (auto bytes = parse_hex(text)) return RegistryValue{type, std::move(*bytes)};
    error = "bad hexadecimal bytes";
    return std::nullopt;
  }
  if (type == RegistryType::sz || type == RegistryType::expand_sz || type == RegistryType::multi_sz) {
    std::vector<std::u16string> texts;
    size_t at = 0;
    // Reads comma-separated quoted texts; unquote moves at past each one, so "one","two" gives two
    // texts, and empty data gives none.
    while (at < text.size()) {
      if (!texts.empty()) {
        if (text[at] != ',') break;
        ++at;
      }
      if (at >= text.size() || text[at] != '"') {
        error = "expected a quoted text";
        return std::nullopt;
      }
      auto item = unquote(text, at, error);
      if (!item) return std::nullopt;
      texts.push_back(std::move(*item));
    }
    if (at != text.size()) {
      error = "unexpected text after the value";
      return std::nullopt;
    }
    if (type == RegistryType::multi_sz) return RegistryValue{type, multi_sz_data(texts)};
    // sz and expand_sz need exactly one text, so empty data is refused for them, while multi_sz
    // stores an empty list.
    if (texts.size() != 1) {
      error = "expected one quoted text";
      return std::nullopt;
    }
    return RegistryValue{type, sz_data(texts[0])};
  }
  if (auto number = parse_dword(text)) return RegistryValue{type, dword_data(*number)};
  error = "bad dword (0 to 4294967295, decimal or 0x hexadecimal)";
  return std::nullopt;
}

// "name"=type:data
std::optional<DumpEntry> parse_value_line(std::string_view line, std::string& error) {
  size_t at = 0;
  auto name = unquote(line, at, error);
  if (!name) return std::nullopt;
  if (at >= line.size() || line[at] != '=') {
    error = "expected = after the value name";
    return std::nullopt;
  }
  // The type word runs from after = to the first colon: in "Data"=binary:00ff10 it is binary and
  // the data is 00ff10.
  const size_t colon = line.find(':', at);
  if (colon == std::string_view::npos) {
    error = "expected type:data after =";
    return std::nullopt;
  }
  const std::string_view word = line.substr(at + 1, colon - at - 1);
  const auto type = parse_type(word);
  if (!type) {
    error = "unknown type \"" + std::string(word) + "\"";
    return std::nullopt;
  }
  auto value = parse_data(*type, line.substr(colon + 1), error);
  if (!value) return std::nullopt;
  return DumpEntry{RegistryRoot::current_user, {}, std::move(name), std::move(*value)};
}

// Trailing \r is dropped, so CRLF files read the same.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

bool export_key(platform::RegistryStore& store, RegistryRoot root, const std::u16string& sub_key, std::ostream& out,
                std::ostream& errors) {
  // A root's line is written only when the root holds values itself.
  return export_tree(store, root, sub_key, !sub_key.empty(), out, errors);
}

std::optional<std::vector<DumpEntry>> parse_dump(std::istream& in, std::string& error) {
  std::vector<DumpEntry> entries;
  std::optional<DumpEntry> key;
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string_view line = trimmed(raw);
    std::string what;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') {
        what = "a key line ends with ]";
      } else if (auto path = parse_key_path(line.substr(1, line.size() - 2))) {
        // The path is everything between the leading [ and the final ].
        key = DumpEntry{path->first, path->second, std::nullopt, {}};
        // A key line is kept as an entry with no value name, so import creates the key even when
        // it has no values.
        entries.push_back(*key);
        continue;
      } else {
        what = "unknown root in " + std::string(line);
      }
    } else if (line[0] == '"') {
      if (!key) {
        what = "a value before the first [key] line";
      } else if (auto entry = parse_value_line(line, what)) {
        entry->root = key->root;
        entry->sub_key = key->sub_key;
        entries.push_back(std::move(*entry));
        continue;
      }
    } else {
      what = "expected a [key] line or a \"name\"=type:data line";
    }
    // number counts every line, blank and comment lines too, so it matches the file.
    error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  }
  return entries;
}
