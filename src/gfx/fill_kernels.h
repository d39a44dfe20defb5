// Row-span kernels of the rectangle fills: [first, end) is rewritten in place.
// Branch-free per pixel so that the compiler vectorises them.
#pragma once
#include <cstdint>

void fill_solid_565(uint16_t* first, uint16_t* end, uint16_t pixel);

// Multiplies every channel by level / 16 (level 0..16) with the fixed
// shift-and-mask formulas of the darkening table; no multiplications.
void fill_darken_565(uint16_t* first, uint16_t* end, int level);

// The darkening level for an alpha (256 = unchanged, 0 = black): (alpha + 8) / 16
// truncated toward zero, clamped to 0..16.
int darken_level(int32_t alpha);
