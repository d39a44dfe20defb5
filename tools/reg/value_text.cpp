/*
 * Converts registry values between their stored bytes and the text forms used by the command line
 * and the dump: root and type names, decimal and hexadecimal numbers, hex byte strings, UTF-16LE
 * string data, and a quoted string syntax with escapes. The encoders build value data, and the
 * decoders give nullopt unless the data has exactly the shape those encoders produce. value_text
 * uses a typed form only when its decoder accepts the data, and otherwise writes raw hex. Root and
 * type names come from the kRoots and kTypes tables, which both the parsers and the name functions
 * scan.
 */
#include "value_text.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "base/utf.h"

using platform::RegistryRoot;
using platform::RegistryType;

namespace {

// Scanned in order by root_name and parse_key_path; no name here is a prefix of another, so the
// first match is the only one.
constexpr std::array<std::pair<RegistryRoot, std::string_view>, 4> kRoots = {{
    {RegistryRoot::classes_root, "HKEY_CLASSES_ROOT"},
    {RegistryRoot::local_machine, "HKEY_LOCAL_MACHINE"},
    {RegistryRoot::users, "HKEY_USERS"},
    {RegistryRoot::current_user, "HKEY_CURRENT_USER"},
}};

// Read by both parse_type and type_word; binary is listed here but parse_type marks it raw, so its
// data is read as hex bytes.
constexpr std::array<std::pair<RegistryType, std::string_view>, 5> kTypes = {{
    {RegistryType::sz, "sz"},
    {RegistryType::expand_sz, "expand_sz"},
    {RegistryType::multi_sz, "multi_sz"},
    {RegistryType::dword, "dword"},
    {RegistryType::binary, "binary"},
}};

// Accepts only text that is wholly digits of `base`; from_chars rejects signs for an unsigned
// target and a "0x" prefix. Overflow and empty text give nullopt, for example "4294967296" in base
// 10 or "0x10" in base 16, which stops at 'x'.
std::optional<uint32_t> parse_number(std::string_view text, int base) {
  uint32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// -1 marks a character that is not a hex digit, so parse_hex can reject it.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Little-endian order: the low byte comes first, so u'A' (0x41) becomes the bytes 41 00.
void append_unit(std::vector<uint8_t>& data, char16_t c) {
  data.push_back(static_cast<uint8_t>(c & 0xFF));
  data.push_back(static_cast<uint8_t>(c >> 8));
}

// An odd byte count cannot be UTF-16 and gives nullopt. Bytes 41 00 00 00 become u"A\0".
std::optional<std::u16string> units_of(const std::vector<uint8_t>& data) {
  if (data.size() % 2) return std::nullopt;
  std::u16string units;
  for (size_t i = 0; i < data.size(); i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  return units;
}

// Surrogate ranges, used by quoted to tell a complete pair from a lone half.
bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Gives an empty view for a root that is not in kRoots.
std::string_view root_name(RegistryRoot root) {
  for (const auto& [value, name] : kRoots)
    if (value == root) return name;
  return {};
}

// The root name must match case-sensitively and be followed by the end of the text or a backslash.
// The rest is converted from UTF-8 as it is. "HKEY_USERS\S-1" gives users with u"S-1",
// "HKEY_USERS" gives an empty subkey, and "HKEY_USERSX" gives nullopt.
std::optional<std::pair<RegistryRoot, std::u16string>> parse_key_path(std::string_view path) {
  for (const auto& [root, name] : kRoots) {
    if (path.substr(0, name.size()) != name) continue;
    if (path.size() == name.size()) return std::pair{root, std::u16string()};
    if (path[name.size()] == '\\') return std::pair{root, from_utf8(path.substr(name.size() + 1))};
  }
  return std::nullopt;
}

// Table words come first. "hex(N)" takes any decimal uint32 N as the type number and is always
// raw. "hex()" fails the length test, and "hex(7)" gives type 7 with raw set.
std::optional<TypeWord> parse_type(std::string_view word) {
  for (const auto& [type, name] : kTypes)
    if (word == name) return TypeWord{type, type == RegistryType::binary};
  if (word.size() > 5 && word.substr(0, 4) == "hex(" && word.back() == ')') {
    if (auto number = parse_number(word.substr(4, word.size() - 5), 10))
      return TypeWord{static_cast<RegistryType>(*number), true};
  }
  return std::nullopt;
}

// The inverse of parse_type: types outside the table become "hex(N)", which parse_type reads back
// as the same number.
std::string type_word(RegistryType type) {
  for (const auto& [value, name] : kTypes)
    if (value == type) return std::string(name);
  return "hex(" + std::to_string(static_cast<uint32_t>(type)) + ")";
}

// A "0x" or "0X" prefix selects hex for the digits after it. A bare "0x" has length 2, so it goes
// to the decimal parse and fails at 'x'. Signs are refused explicitly.
std::optional<uint32_t> parse_dword(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parse_number(text.substr(2), 16);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) return std::nullopt;
  return parse_number(text, 10);
}

// An odd length fails, and "" gives an empty vector rather than nullopt. "0aFF" gives {0x0a,
// 0xff}.
std::optional<std::vector<uint8_t>> parse_hex(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = hex_digit(text[i]);
    const int low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

// Two lowercase digits per byte, in a form parse_hex reads back.
std::string hex_of(const std::vector<uint8_t>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// "Hi" gives 48 00 69 00 00 00. A NUL inside the text is written as it is, and text_of_sz then
// rejects the data.
std::vector<uint8_t> sz_data(const std::u16string& text) {
  std::vector<uint8_t> data;
  for (char16_t c : text) append_unit(data, c);
  append_unit(data, 0);
  return data;
}

// Each string ends with its own NUL unit, then one more follows. {"a","b"} gives 61 00 00 00 62 00
// 00 00 00 00, and an empty list gives only 00 00.
std::vector<uint8_t> multi_sz_data(const std::vector<std::u16string>& texts) {
  std::vector<uint8_t> data;
  for (const auto& text : texts) {
    for (char16_t c : text) append_unit(data, c);
    append_unit(data, 0);
  }
  append_unit(data, 0);
  return data;
}

// Little-endian: 0x12345678 gives 78 56 34 12.
std::vector<uint8_t> dword_data(uint32_t n) {
  return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
          static_cast<uint8_t>(n >> 24)};
}

// The data must hold whole units, end with exactly one NUL unit and contain no other NUL, so 48 00
// 69 00 00 00 gives u"Hi", while data without its terminator gives nullopt.
std::optional<std::u16string> text_of_sz(const std::vector<uint8_t>& data) {
  auto units = units_of(data);
  if (!units || units->empty() || units->back() != 0) return std::nullopt;
  units->pop_back();
  if (units->find(u'\0') != std::u16string::npos) return std::nullopt;
  return units;
}

// After the final NUL is dropped, each string must end with its own NUL. 61 00 00 00 gives nullopt
// because "a" lacks the second NUL, and 00 00 gives an empty list.
std::optional<std::vector<std::u16string>> texts_of_multi_sz(const std::vector<uint8_t>& data) {
  auto units = units_of(data);
  if (!units || units->empty() || units->back() != 0) return std::nullopt;
  units->pop_back();
  std::vector<std::u16string> texts;
  size_t start = 0;
  while (start < units->size()) {
    const size_t end = units->find(u'\0', start);
    if (end == std::u16string::npos) return std::nullopt;  // the last string lacks its NUL
    texts.push_back(units->substr(start, end - start));
    start = end + 1;
  }
  return texts;
}

// Exactly four bytes, read little-endian; any other size gives nullopt.
std::optional<uint32_t> number_of_dword(const std::vector<uint8_t>& d) {
  if (d.size() != 4) return std::nullopt;
  return static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 | static_cast<uint32_t>(d[2]) << 16 |
         static_cast<uint32_t>(d[3]) << 24;
}

std::string quoted(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'\\': out += "\\\\"; continue;
      case u'"': out += "\\\""; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\t': out += "\\t"; continue;
      default: break;
    }
    // text[i + 1] is read only after the bounds test.
    if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      out += to_utf8(text.substr(i, 2));
      ++i;
    } else if (c < 0x20 || is_high_surrogate(c) || is_low_surrogate(c)) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += to_utf8(text.substr(i, 1));
    }
  }
  return out + "\"";
}

// Starts one past the opening quote. Runs of unescaped bytes are converted with a single from_utf8
// call, so multibyte UTF-8 sequences stay whole. On an error, `error` is set and `at` is left
// unchanged.
std::optional<std::u16string> unquote(std::string_view text, size_t& at, std::string& error) {
  std::u16string out;
  size_t i = at + 1;
  size_t plain = i;  // start of the run of characters without escapes
  while (i < text.size() && text[i] != '"') {
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    out += from_utf8(text.substr(plain, i - plain));
    if (i + 1 >= text.size()) break;
    const char e = text[i + 1];
    i += 2;
    switch (e) {
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'u': {
        const auto number = i + 4 <= text.size() ? parse_number(text.substr(i, 4), 16) : std::nullopt;
        if (!number) {
          error = "\\u needs four hexadecimal digits";
          return std::nullopt;
        }
        out += static_cast<char16_t>(*number);
        i += 4;
        break;
      }
      default:
        error = std::string("unknown escape \\") + e;
        return std::nullopt;
    }
    // The next plain run begins after the escape just handled.
    plain = i;
  }
  // The loop reached the end of the text without finding a closing quote.
  if (i >= text.size()) {
    error = "missing closing quote";
    return std::nullopt;
  }
  out += from_utf8(text.substr(plain, i - plain));
  // `at` is moved past the closing quote so the caller can keep parsing after the string.
  at = i + 1;
  return out;
}

// Each typed form is used only when its decoder accepts the data. An sz whose data is 41 00, with
// no terminator, becomes "hex(N):4100", where N is its type number. binary is always written as
// hex, and an empty multi_sz list gives "multi_sz:" with nothing after it.
std::string value_text(const platform::RegistryValue& value) {
  const auto& data = value.data;
  switch (value.type) {
    case RegistryType::sz:
    case RegistryType::expand_sz:
      if (auto text = text_of_sz(data)) return type_word(value.type) + ":" + quoted(*text);
      break;
    case RegistryType::multi_sz:
      if (auto texts = texts_of_multi_sz(data)) {
        std::string out = "multi_sz:";
        for (size_t i = 0; i < texts->size(); ++i) out += (i ? "," : "") + quoted((*texts)[i]);
        return out;
      }
      break;
    case RegistryType::dword:
      if (auto number = number_of_dword(data)) return "dword:" + std::to_string(*number);
      break;
    case RegistryType::binary:
      return "binary:" + hex_of(data);
    default:
      break;
  }
  return "hex(" + std::to_string(static_cast<uint32_t>(value.type)) + "):" + hex_of(data);
}
