// The virtual-key values that key messages carry (the platform's numbering,
// declared here ourselves). Letters and digits are their ASCII codes.
#pragma once
#include <cstdint>

namespace vk {
inline constexpr uint32_t back = 8;
inline constexpr uint32_t tab = 9;
inline constexpr uint32_t enter = 13;
inline constexpr uint32_t shift = 16;
inline constexpr uint32_t control = 17;
inline constexpr uint32_t alt = 18;  // the "menu" key of the platform's numbering
inline constexpr uint32_t escape = 27;
inline constexpr uint32_t space = 32;
inline constexpr uint32_t page_up = 33;
inline constexpr uint32_t page_down = 34;
inline constexpr uint32_t end = 35;
inline constexpr uint32_t home = 36;
inline constexpr uint32_t left = 37;
inline constexpr uint32_t up = 38;
inline constexpr uint32_t right = 39;
inline constexpr uint32_t down = 40;
inline constexpr uint32_t insert = 45;
inline constexpr uint32_t del = 46;
inline constexpr uint32_t digit_0 = 48;
inline constexpr uint32_t letter_a = 65;
inline constexpr uint32_t apps = 93;
inline constexpr uint32_t f1 = 112;  // F1 + n for F(n+1), up to F24
inline constexpr uint32_t f2 = 113;
inline constexpr uint32_t f3 = 114;
inline constexpr uint32_t f4 = 115;
inline constexpr uint32_t f6 = 117;
inline constexpr uint32_t f7 = 118;
inline constexpr uint32_t f8 = 119;
inline constexpr uint32_t f9 = 120;
}  // namespace vk
