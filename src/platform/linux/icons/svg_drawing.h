// SVG icons drawn by a program of their own, so that the SVG libraries (a
// dozen of them) and what they allocate stay out of the launcher, and a
// damaged or hostile file can at worst end that program. The launcher sends
// the icon's size and file over a socket and reads the pixels back:
//   request: size (uint32), length of the file name (uint32), the name
//   answer:  width, height (uint32 each; 0 and 0 when it could not be drawn),
//            then width × height × 4 bytes of straight RGBA
// in this machine's byte order. The program starts with the first SVG icon
// and ends after the scan that needed it.
#pragma once
#include <optional>
#include <string>

#include "platform/icon_theme.h"

namespace platform {

// Longest wait for one answer: a program that takes longer is ended and
// the icon left undrawn.
constexpr int kSvgAnswerMs = 5000;

// Through the SVG program when one is set, else render_svg_here.
std::optional<RgbaImage> draw_svg(const std::string& file, int size);

}  // namespace platform
