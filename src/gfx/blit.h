// Rectangle copies between pixel buffers through a blitter, clipped to a clip
// rectangle [clip_min, clip_max) and to the target. Source rectangles that do
// not lie inside the source draw nothing.
#pragma once
#include <cstdint>

#include "gfx/point.h"

class Blitter;
class PixelBuffer;

// Copies the w × h source rectangle at (sx, sy) to (dx, dy).
void blit(PixelBuffer& target, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelBuffer& source, int32_t sx,
          int32_t sy, Point clip_min, Point clip_max, Blitter& blitter);

// Scales the sw × sh source rectangle at (sx, sy) to dw × dh at (dx, dy),
// nearest neighbour in 22.10 fixed point.
void blit_stretched(PixelBuffer& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const PixelBuffer& source,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, Point clip_min, Point clip_max,
                    Blitter& blitter);
