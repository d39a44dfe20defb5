// The host's background: a dark vertical gradient with a soft glow of the
// accent colour at the top right, dithered so that 16-bit pixels show no bands.
#pragma once
#include <cstdint>

#include "today/today_item.h"

// Colour of the background at screen position (x, y) on a screen of the size.
uint16_t watermark_pixel(int32_t x, int32_t y, int32_t screen_width, int32_t screen_height);

// Fills the rectangle `rc` of `surface` (clipped to the surface) with the
// background as it lies on the screen, the rectangle's top-left pixel being
// the screen position (screen_x, screen_y).
void draw_watermark(const TodaySurface& surface, const TodayRect& rc, int32_t screen_x, int32_t screen_y,
                    int32_t screen_width, int32_t screen_height);
