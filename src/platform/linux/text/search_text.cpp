/*
 * Turns text into a form for loose matching. It applies compatibility decomposition (NFKD), drops
 * combining marks and case-folds letters and digits. Each run of other characters becomes one
 * space, with none at either end. "Café, Bar!" becomes "cafe bar": é splits into e and a mark, the
 * mark is dropped, ", " becomes one space, and the trailing "!" leaves nothing.
 */
#include "platform/search_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace platform {
namespace {

bool is_mark(UChar32 c) {
  const int8_t type = u_charType(c);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

void append(std::u16string& out, UChar32 c) {
  if (U_IS_BMP(c)) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(U16_LEAD(c));
    out += static_cast<char16_t>(U16_TRAIL(c));
  }
}

}  // namespace

std::u16string search_form(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  icu::UnicodeString decomposed(false, text.data(), static_cast<int32_t>(text.size()));
  if (U_SUCCESS(status)) decomposed = nfkd->normalize(decomposed, status);
  // Without normalization the raw text is still folded and split the same way.
  if (U_FAILURE(status)) decomposed = icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
  std::u16string out;
  out.reserve(static_cast<size_t>(decomposed.length()));
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    // The index moves one or two code units; a lone surrogate counts as one.
    i += U16_LENGTH(c);
    if (is_mark(c)) continue;
    if (u_isalnum(c)) {
      append(out, u_foldCase(c, U_FOLD_CASE_DEFAULT));
    } else if (!out.empty() && out.back() != u' ') {
      out += u' ';
    }
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

}  // namespace platform
