#include "catalogue/favorites_file.h"

#include <algorithm>
#include <cstdint>

#include "base/file.h"
#include "gfx/font_chars.h"
#include "i18n/language_table.h"

namespace {

constexpr std::u16string_view kKey = u"favorite_name";
constexpr std::u16string_view kOrderKey = u"favorite_order";
constexpr std::u16string_view kUserOrder = u"user";

bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xFEFF; }

// Characters that no text this program writes holds: NUL and other controls
// but TAB, CR and LF, surrogate halves without their pair, and the
// non-characters U+FFFE and U+FFFF.
bool has_foreign_units(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    const CodePoint point = code_point_at(text, i);
    const bool lone_half = point.value == 0xFFFD && c != 0xFFFD;
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || lone_half) return true;
    i += point.units;
  }
  return false;
}

// The number after the key ("favorite_name12" -> 12); keys without one
// come last.
uint64_t number_of(std::u16string_view key) {
  uint64_t number = 0;
  if (key.size() == kKey.size() || key.size() > kKey.size() + 9) return UINT64_MAX;
  for (char16_t c : key.substr(kKey.size())) {
    if (c < u'0' || c > u'9') return UINT64_MAX;
    number = number * 10 + (c - u'0');
  }
  return number;
}

// The favourites of a text read by the text-file rule, in the order of
// their numbers; `damaged` when the text holds foreign characters, a line
// holds another key, or a value holds a key (a lost line end joined two
// entries).
FavoritesRead read_clean(std::u16string_view text) {
  FavoritesRead read;
  read.damaged = has_foreign_units(text);
  std::vector<std::pair<uint64_t, std::u16string>> numbered;
  for (const auto& [key, value] : parse_language_text(text)) {
    if (key == kOrderKey) {
      read.ordered = value == kUserOrder;
      continue;
    }
    if (!key.starts_with(kKey) || value.find(kKey) != std::u16string::npos) read.damaged = true;
    if (key.starts_with(kKey)) numbered.emplace_back(number_of(key), value);
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [number, value] : numbered) read.names.push_back(std::move(value));
  return read;
}

// One code unit of the bytes at `at` in the given width (1: 8-bit, 2: UTF-16LE).
char16_t unit_at(std::string_view bytes, size_t at, size_t width) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  return width == 1 ? char16_t(byte(at)) : char16_t(byte(at) | (byte(at + 1) << 8));
}

bool key_at(std::string_view bytes, size_t at, size_t width) {
  if (at + kKey.size() * width > bytes.size()) return false;
  for (size_t i = 0; i < kKey.size(); ++i) {
    if (unit_at(bytes, at + i * width, width) != kKey[i]) return false;
  }
  return true;
}

// The entry that starts with the key at `at`: its units up to the line end,
// the end of the bytes or the next key (a lost line end joins two entries).
std::u16string entry_at(std::string_view bytes, size_t at, size_t width) {
  std::u16string line(kKey);
  for (size_t i = at + kKey.size() * width; i + width <= bytes.size(); i += width) {
    const char16_t c = unit_at(bytes, i, width);
    if (c == u'\n' || c == u'\r' || key_at(bytes, i, width)) break;
    line += c;
  }
  return line;
}

// Every entry found at any byte offset, as UTF-16LE and as 8-bit text, so
// that a byte lost or added before an entry does not take it along. As in a
// clean read, a key given twice keeps its last value.
std::vector<std::u16string> recover(std::string_view bytes) {
  std::u16string entries;
  for (size_t width : {size_t(2), size_t(1)}) {
    for (size_t at = 0; at < bytes.size(); ++at) {
      if (key_at(bytes, at, width)) entries += entry_at(bytes, at, width) + u'\n';
    }
  }
  std::vector<std::u16string> names;
  for (const auto& [key, value] : parse_language_text(entries)) {
    if (value.empty() || has_foreign_units(value)) continue;
    if (std::find(names.begin(), names.end(), value) == names.end()) names.push_back(value);
  }
  return names;
}

}  // namespace

FavoritesRead read_favorites(std::string_view bytes) {
  const std::u16string text = text_of_bytes(bytes);
  FavoritesRead read = read_clean(text);
  const bool cut_utf16 = bytes.size() % 2 == 1 && bytes.starts_with("\xFF\xFE");
  const bool nothing_read = read.names.empty() && !std::all_of(text.begin(), text.end(), is_blank);
  if (!read.damaged && !cut_utf16 && !nothing_read) return read;
  return FavoritesRead{recover(bytes), true};
}

std::u16string numbered_lines(std::u16string_view key, const std::vector<std::u16string>& values) {
  std::u16string text;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string number = std::to_string(i);
    text += key;
    text.append(number.begin(), number.end());
    text += u'\t';
    text += values[i];
    text += u'\n';
  }
  return text;
}

std::u16string favorites_text(const std::vector<std::u16string>& names, bool ordered) {
  std::u16string text = numbered_lines(kKey, names);
  if (ordered) text.append(kOrderKey).append(u"\t").append(kUserOrder).append(u"\n");
  return text;
}
