/*
 * Provides the table layout along one axis. measure_table sums the children's outer preferred
 * extents and the slack between their preferred and minimum sizes. layout_table gathers the
 * visible children into cells and subtracts every border from the table's length. It then either
 * gives each cell zero, grows cells from minimum toward preferred and spreads any surplus over
 * ratio cells, or shrinks the cells in proportion to their minimums. place puts each child in turn
 * at a running cursor, so the cells abut.
 */
#include "widgets/tables/table_layout.h"

#include <algorithm>
#include <vector>

#include "skin/node.h"

namespace {

int32_t along(Point point, Axis axis) { return axis == Axis::x ? point.x : point.y; }

struct Cell {
  Node* child;
  int32_t preferred;
  int32_t minimum;
  int32_t borders;  // B
  int32_t ratio;
  int32_t extent;   // s
};

// Only children whose own visible flag is set get a cell.
std::vector<Cell> visible_cells(Node& table, Axis axis) {
  std::vector<Cell> cells;
  for (Node* child : table.children()) {
    if (!child->visible()) continue;
    Cell cell{child, 0, 0, 0, child->table_ratio(), 0};
    child->cached_measure(axis, cell.preferred, cell.minimum);
    cell.borders = border_sum(child->anchor(axis), along(child->border_min(), axis), along(child->border_max(), axis));
    cells.push_back(cell);
  }
  return cells;
}

// Grows each cell from its minimum toward its preferred extent by `extra`,
// evenly among those still growing, in as many passes as cells fill up.
void grow_cells(std::vector<Cell>& cells, int32_t extra, int32_t growing_count) {
  for (Cell& cell : cells) cell.extent = cell.minimum;
  while (extra != 0 && growing_count != 0) {
    int32_t total = 0, previous = 0, left = 0, growing = 0;
    for (Cell& cell : cells) {
      if (cell.extent >= cell.preferred) continue;
      // Shares come from differences of running totals divided by the count, so they add up to
      // extra. Example: extra 10, three cells with room 2, 10 and 10 get shares 3, 3 and 4. The
      // first cell fills at 2, and its leftover 1 goes to the other two in the next pass.
      total = wrap_add(total, extra);
      const int32_t share = wrap_sub(total / growing_count, previous / growing_count);
      previous = total;
      const int32_t room = wrap_sub(cell.preferred, cell.extent);
      if (share < room) {
        cell.extent = wrap_add(cell.extent, share);
        ++growing;
      } else {
        left = wrap_add(left, wrap_sub(share, room));
        cell.extent = cell.preferred;
      }
    }
    // The loop ends when no extra is left or no cell is still growing.
    growing_count = growing;
    extra = left;
  }
}

// Puts the child in its cell of `extent` plus its borders at the cursor and
// moves the cursor past the cell.
void place(Cell& cell, Axis axis, int32_t extent, int32_t& cursor) {
  Node& child = *cell.child;
  const int32_t mode = child.anchor(axis);
  const int32_t b0 = along(child.border_min(), axis), b1 = along(child.border_max(), axis);
  // The cell's length includes the borders, and the cursor moves past all of it.
  const int32_t length = wrap_add(extent, cell.borders);
  const int32_t size = layout_size(mode, b0, extent, b1, length);
  const int32_t offset = layout_offset(mode, b0, size, b1, length);
  child.set_place(axis, wrap_add(cursor, offset), size);
  cursor = wrap_add(cursor, length);
}

}  // namespace

void measure_table(Node& table, Axis axis, int32_t& preferred, int32_t& minimum) {
  // Example: visible children with preferred/minimum 50/30 and 40/40 and no borders give preferred
  // 90 and minimum 70, unless the design size is larger.
  preferred = std::max(preferred, along(table.design_size(), axis));
  int32_t sum = 0, give = 0;
  for (Node* child : table.children()) {
    if (!child->visible()) continue;
    int32_t child_preferred = 0, child_minimum = 0;
    child->cached_measure(axis, child_preferred, child_minimum);
    sum = wrap_add(sum, outer_extent(child->anchor(axis), along(child->border_min(), axis), child_preferred,
                                     along(child->border_max(), axis)));
    give = wrap_add(give, wrap_sub(child_preferred, child_minimum));
  }
  preferred = std::max(preferred, sum);
  minimum = std::max(minimum, wrap_sub(sum, give));
}

void layout_table(Node& table, Axis axis) {
  std::vector<Cell> cells = visible_cells(table, axis);
  int32_t room = table.size(axis), minimums = 0, preferreds = 0, flexible = 0, ratios = 0;
  for (const Cell& cell : cells) {
    // room is the table's length without the borders of any cell.
    room = wrap_sub(room, cell.borders);
    minimums = wrap_add(minimums, cell.minimum);
    preferreds = wrap_add(preferreds, cell.preferred);
    if (cell.minimum != cell.preferred) ++flexible;
    if (cell.ratio > 0) ++ratios;
  }
  const int32_t start = table.position(axis);
  // With no room, every visible child sits at the start with extent 0.
  if (room < 1) {
    for (Cell& cell : cells) cell.child->set_place(axis, start, 0);
    return;
  }
  int32_t cursor = start;
  // room equal to the minimums takes the shrink path, which then gives each cell exactly its
  // minimum.
  if (room > minimums) {
    // Growth stops at the preferred extents. Whatever room remains beyond them is surplus for
    // cells with a positive ratio.
    const bool beyond = room > preferreds;
    const int32_t extra = wrap_sub(beyond ? preferreds : room, minimums);
    const int32_t surplus = beyond ? wrap_sub(room, preferreds) : 0;
    grow_cells(cells, extra, flexible);
    int32_t ratio_sum = 0;
    for (Cell& cell : cells) {
      int32_t extent = cell.extent;
      if (cell.ratio > 0) {
        const int32_t next = wrap_add(ratio_sum, cell.ratio);
        extent = wrap_add(extent, wrap_sub(wrap_mul(next, surplus) / ratios, wrap_mul(ratio_sum, surplus) / ratios));
        ratio_sum = next;
      }
      place(cell, axis, extent, cursor);
    }
    return;
  }
  // Not even the minimums fit: shrink in proportion to them.
  int32_t minimum_sum = 0;
  for (Cell& cell : cells) {
    const int32_t next = wrap_add(minimum_sum, cell.minimum);
    // Running totals make the extents add up to room. Example: minimums 30 and 10 in room 20 give
    // 15 and 5. This path runs only with minimums >= room >= 1, so it never divides by zero.
    const int32_t extent = wrap_sub(wrap_div(wrap_mul(next, room), minimums), wrap_div(wrap_mul(minimum_sum, room), minimums));
    minimum_sum = next;
    place(cell, axis, extent, cursor);
  }
}
