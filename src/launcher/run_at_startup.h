// Starting the launcher at log-in: a desktop entry in the autostart folder
// ("%startup%/vantoro.desktop") that runs this program with "autorun", so
// that it comes up locked.
#pragma once
#include <optional>
#include <string>

std::u16string startup_entry_path();
bool runs_at_startup();
// Deletes the entry when it exists, else writes it. False (logged) when
// that failed.
bool toggle_run_at_startup();
// The entry's text for the program at `program` (UTF-8); none for a path
// that a desktop entry cannot hold (control characters).
std::optional<std::string> startup_entry_text(const std::string& program);
