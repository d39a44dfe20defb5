// The frame-statistics box's text and colour: the mean interval of the last
// frames drawn, in square brackets when the frame was drawn with nothing
// changed, and the pixels all render surfaces hold.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/color.h"

// `span` milliseconds over `intervals` (>= 1) frames: "12.5 ms 345 Kp" or
// "[12.5 ms] 345 Kp"; the first decimal is truncated, never rounded.
std::u16string frame_statistics_text(uint32_t span, uint32_t intervals, bool was_dirty, int64_t pixels);
// Green up to 20 ms, turning yellow towards 40 ms and red towards 60 ms.
Color frame_statistics_colour(double mean_ms);
