// What the shipped plug-ins share: their interface record, and the icons of
// their applets: the icon theme's icon when it has one, else a simple drawn
// picture, so that an applet always has an icon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cpl_applet.h"
#include "platform/icon_theme.h"

// What a plug-in exports; the interface record is defined once, in applet_icons.cpp.
#define CPL_EXPORT __attribute__((visibility("default")))

enum class DrawnIcon { clock, antenna, battery, panel };

// A picture drawn at `size` × `size` pixels.
platform::RgbaImage drawn_icon(DrawnIcon shape, int32_t size);

// The first of the theme icons that exists, else the drawn picture.
platform::RgbaImage applet_icon(const std::vector<std::string>& theme_names, DrawnIcon fallback, int32_t size);

// Keeps an image for the plug-in's answer: valid until the next call.
const CplIcon* keep_icon(platform::RgbaImage image);

// Copies text into a fixed UTF-16 field, cut to fit with its terminating NUL.
void copy_text(const std::u16string& text, uint16_t* field, size_t capacity);
