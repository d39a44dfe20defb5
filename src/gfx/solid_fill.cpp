/*
 * Writes the stored RGB565 pixel into every pixel of a span.
 */
#include "gfx/solid_fill.h"

#include "gfx/fill_kernels.h"

void SolidFill::fill(uint16_t* first, uint16_t* end) { fill_solid_565(first, end, pixel_); }
