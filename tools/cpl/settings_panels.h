// The desktop's own settings panels: the shown desktop entries of the
// Settings category.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_entries.h"

// In desktop-file id order.
std::vector<platform::DesktopEntry> settings_entries();

// The first panel whose id, name or keywords hold one of the words (ASCII,
// any case).
std::optional<platform::DesktopEntry> find_panel(const std::vector<std::string>& words);

// Starts a panel for a double click: 0 when it started, else 1 after saying
// so on stderr in the name of `plugin`.
int32_t start_panel(const char* plugin, const platform::DesktopEntry& panel);
