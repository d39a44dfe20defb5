#!/usr/bin/env python3
"""Writes the sample skin's pictures into art/ as 16-bit BMP files (RGB565,
the format the skin engine loads). Run it after changing a picture here; the
build only copies the files it wrote.

Pixel coding: 0xF81F is transparent; bit 5 set marks an opaque pixel; a
pixel with bit 5 clear is translucent, its colour already scaled by its
coverage."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = 0xF81F


def opaque(r, g, b):
    return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3) | 0x20


def translucent(r, g, b, coverage):
    r, g, b = (int(c * coverage) for c in (r, g, b))
    return (((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)) & ~0x20


def write_bmp(name, width, height, pixel):
    pitch = (2 * width + 3) & ~3
    rows = b""
    for y in reversed(range(height)):  # bottom-up
        row = b"".join(struct.pack("<H", pixel(x, y)) for x in range(width))
        rows += row + b"\0" * (pitch - 2 * width)
    header = struct.pack("<IiiHHIIiiII", 56, width, height, 1, 16, 3, len(rows), 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0xF800, 0x07E0, 0x001F, 0)
    offset = 14 + len(header) + len(masks)
    head = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    with open(os.path.join(HERE, "art", name + ".bmp"), "wb") as out:
        out.write(head + header + masks + rows)


def rounded(x, y, w, h, r):
    """True outside a rectangle with corners of radius r."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 > r * r


def button(x, y):
    # Two looks stacked: normal (rows 0-23) and pressed (rows 24-47).
    pressed, y = y >= 24, y % 24
    if rounded(x, y, 48, 24, 5):
        return KEY
    if x == 0 or y == 0 or x == 47 or y == 23 or rounded(x, y, 48, 24, 4):
        return opaque(20, 30, 40)
    shade = 160 - 3 * y if not pressed else 90 + 3 * y
    return opaque(shade // 3, shade // 2 + 20, shade)


def check(x, y):
    # Two boxes stacked: unchecked (rows 0-15) and checked (rows 16-31).
    checked, y = y >= 16, y % 16
    if x in (0, 15) or y in (0, 15):
        return opaque(200, 210, 220)
    if checked and (abs(y - (x + 4)) <= 1 and x < 7 or abs(y - (18 - x)) <= 1 and x >= 6) and 2 <= x <= 13:
        return opaque(80, 220, 120)
    return opaque(30, 40, 50)


def bar(x, y):
    # A frame (left 8 columns) and a fill (right 8 columns).
    if x < 8:
        return opaque(200, 210, 220) if x in (0, 7) or y in (0, 7) else translucent(0, 0, 0, 0.5)
    return opaque(60, 200 - 10 * y, 90)


def panel(x, y):
    if rounded(x, y, 24, 24, 6):
        return KEY
    if rounded(x, y, 24, 24, 5):
        return translucent(255, 255, 255, 0.5)
    return translucent(40, 60, 90, 0.75)


def tiles(x, y):
    return opaque(40 + 3 * x, 40 + 3 * y, 120) if (x // 8 + y // 8) % 2 else opaque(220, 200, 80)


write_bmp("button", 48, 48, button)
write_bmp("check", 16, 32, check)
write_bmp("bar", 16, 8, bar)
write_bmp("panel", 24, 24, panel)
write_bmp("tiles", 64, 64, tiles)
