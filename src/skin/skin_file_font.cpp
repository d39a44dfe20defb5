#include "skin/skin_file_font.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/white_space.h"

namespace {

struct Cursor {
  std::u16string_view text;
  size_t at = 0;

  bool done() const { return at >= text.size(); }
  char16_t peek() const { return text[at]; }
  void skip_space() {
    while (!done() && is_white_space(peek())) ++at;
  }
};

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Optional white space, an optional sign, one or more decimal digits. Values
// beyond 32 bits saturate. No value (and the cursor where the digits should
// have been) when there is no digit.
std::optional<int32_t> read_integer(Cursor& in) {
  in.skip_space();
  bool negative = false;
  if (!in.done() && (in.peek() == u'+' || in.peek() == u'-')) {
    negative = in.peek() == u'-';
    ++in.at;
  }
  if (in.done() || !is_digit(in.peek())) return std::nullopt;
  int64_t value = 0;
  constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  while (!in.done() && is_digit(in.peek())) {
    value = std::min<int64_t>(value * 10 + (in.peek() - u'0'), limit);
    ++in.at;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

ParsedFontDescription parse_font_description(std::u16string_view text, const FontDescription& defaults) {
  ParsedFontDescription result{defaults, false};
  Cursor in{text};

  auto size = read_integer(in);
  if (!size) {
    Cursor probe{text};
    probe.skip_space();
    if (!probe.done()) result.font.size = 0;
    return result;
  }
  result.font.size = *size;

  bool* flags[] = {&result.font.bold, &result.font.italic, &result.font.underline};
  for (bool* flag : flags) {
    auto value = read_integer(in);
    if (!value) return result;
    *flag = *value != 0;
  }

  in.skip_space();
  result.font.face = std::u16string(text.substr(in.at));
  result.complete = true;
  return result;
}
