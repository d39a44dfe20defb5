// The layout that "htable" and "vtable" share on their main axis: children
// side by side (or stacked) in child order, first given their minimum, then
// grown evenly toward their preferred extent, the room left over going to
// children with a positive table_ratio; shrunk in proportion to their
// minimum when even the minimums do not fit. Children whose own visible flag
// is clear take no room and are not touched.
#pragma once
#include <cstdint>

#include "skin/layout.h"

class Node;

void measure_table(Node& table, Axis axis, int32_t& preferred, int32_t& minimum);
void layout_table(Node& table, Axis axis);
