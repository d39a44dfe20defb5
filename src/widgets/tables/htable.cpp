/*
 * Measures and lays out the x axis as a table; y stays Node's.
 */
#include "widgets/tables/htable.h"

#include "widgets/tables/table_layout.h"

void HTable::layout_x() { layout_table(*this, Axis::x); }

void HTable::measure_x(int32_t& preferred, int32_t& minimum) { measure_table(*this, Axis::x, preferred, minimum); }
