/*
 * Builds the frame-statistics box's text and colour: the mean frame interval to one truncated
 * decimal, bracketed for frames drawn with nothing changed, plus the pixel count in thousands.
 */
#include "app/application_statistics.h"

#include <algorithm>

namespace {

// Puts each digit in front of the ones already written, least significant first; the do-loop makes
// zero come out as "0".
std::u16string decimal(uint64_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), char16_t(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

}  // namespace

std::u16string frame_statistics_text(uint32_t span, uint32_t intervals, bool was_dirty, int64_t pixels) {
  // In whole numbers, so that 3 ms over 10 frames reads 0.3, not 0.2.
  std::u16string text;
  if (!was_dirty) text += u'[';
  text += decimal(span / intervals) + u'.' + decimal(uint64_t(span % intervals) * 10 / intervals) + u" ms";
  if (!was_dirty) text += u']';
  text += u' ' + decimal(uint64_t(std::max<int64_t>(pixels, 0)) / 1000) + u" Kp";
  return text;
}

Color frame_statistics_colour(double m) {
  if (m >= 60) return Color(255, 64, 64);
  // The green falls linearly from 255 at 40 ms to 64 at 60 ms; at 50 ms, 1 - 10 * 0.05 = 0.5 gives
  // 64 + 95 = 159.
  if (m >= 40) return Color(255, uint8_t(64 + int32_t(191 * (1 - (m - 40) * 0.05))), 64);
  if (m >= 20) return Color(uint8_t(64 + int32_t(191 * (m - 20) * 0.05)), 255, 64);
  return Color(64, 255, 64);
}
