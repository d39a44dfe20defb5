// The applet numbers of desktop.cpl: each settings panel keeps the number it
// was first given, whatever panels come or go later, so that cached ids and
// favourites ("desktop.cpl,4") keep naming the same panel. The table lives
// in $XDG_STATE_HOME/vantoro/settings-panel-numbers ("number TAB desktop id"
// lines) and only grows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The number of each id (in the order given); new ids get the next free
// numbers and the table is written back.
std::vector<int32_t> panel_numbers(const std::vector<std::string>& desktop_ids);
