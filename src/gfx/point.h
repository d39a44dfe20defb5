// A position or a size (width in x, height in y), signed 32-bit.
#pragma once
#include <algorithm>
#include <cstdint>

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Point() = default;
  constexpr Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}

  friend constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

constexpr Point component_max(Point a, Point b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
constexpr Point component_min(Point a, Point b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
