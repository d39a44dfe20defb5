/*
 * Measures and lays out the y axis as a table; x stays Node's.
 */
#include "widgets/tables/vtable.h"

#include "widgets/tables/table_layout.h"

void VTable::layout_y() { layout_table(*this, Axis::y); }

void VTable::measure_y(int32_t& preferred, int32_t& minimum) { measure_table(*this, Axis::y, preferred, minimum); }
