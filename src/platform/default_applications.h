// The applications the desktop chose for kinds of content and for URL
// schemes ("x-scheme-handler/tel"), from the mimeapps.list files.
#pragma once
#include <optional>
#include <string>

#include "platform/desktop_entries.h"

namespace platform {

// The default of the first mimeapps.list (desktop-specific files first;
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then the applications folders) whose
// [Default Applications] names an installed, shown entry for the type; else
// the first shown entry whose MimeType lists it. No value when none does.
std::optional<DesktopEntry> default_application(const std::string& mime_type);

// The first shown entry, in search order, that has all of `categories`.
std::optional<DesktopEntry> application_in_categories(const std::vector<std::string>& categories);

}  // namespace platform
