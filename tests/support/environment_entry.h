// A desktop entry whose program writes its whole environment to `out` (in
// one rename, so a reader never sees half of it), then runs `then`.
#pragma once
#include <filesystem>
#include <string>

#include "platform/desktop_entries.h"

inline platform::DesktopEntry environment_entry(const std::filesystem::path& folder, const std::string& id,
                                      const std::filesystem::path& out, const std::string& then = "") {
  platform::DesktopEntry entry;
  entry.type = "Application";
  entry.id = id;
  entry.file = (folder / id).string();
  entry.exec = "/bin/sh -c \"env > " + out.string() + ".part; mv " + out.string() + ".part " + out.string() + then + "\"";
  return entry;
}
