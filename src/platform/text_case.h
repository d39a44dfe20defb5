// Case mapping of UTF-16 text, one code point at a time (the simple,
// length-keeping mapping), independent of the locale.
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::u16string lower_case(std::u16string_view text);

}  // namespace platform
