#include "platform/text_case.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace platform {

std::u16string lower_case(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    // A lone surrogate comes back as itself and is kept as it is.
    const UChar32 lower = U_IS_SURROGATE(c) ? c : u_tolower(c);
    if (U_IS_BMP(lower)) {
      out += static_cast<char16_t>(lower);
    } else {
      out += static_cast<char16_t>(U16_LEAD(lower));
      out += static_cast<char16_t>(U16_TRAIL(lower));
    }
  }
  return out;
}

}  // namespace platform
