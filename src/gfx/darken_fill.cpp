/*
 * Maps alpha to a level once; each fill hands that level to the darken kernel.
 */
#include "gfx/darken_fill.h"

#include "gfx/fill_kernels.h"

DarkenFill::DarkenFill(int32_t alpha) : level_(darken_level(alpha)) {}

void DarkenFill::fill(uint16_t* first, uint16_t* end) { fill_darken_565(first, end, level_); }
