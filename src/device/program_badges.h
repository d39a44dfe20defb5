// The counts that running programs publish for their icons (chat and mail
// programs): the bridge keeps them under state_keys::badges, one DWORD per
// program named by its desktop file id; the list reads them for its icons.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/phone_services.h"

// The desktop file id of an "application://<id>" address when <id> is a
// plain desktop file name ("org.example.Mail.desktop"), else empty.
std::u16string desktop_id_of_uri(const std::string& app_uri);
// The desktop file id of an entry file: its name, or the part below an
// "applications" folder with "/" turned into "-".
std::u16string desktop_id_of_path(const std::u16string& path);

// What the list shows: read at once, looked up for each icon.
class ProgramBadges {
 public:
  void read();
  // The count for the program of the entry file at `path`, 0 when none.
  int32_t count_for(const std::u16string& path) const;

 private:
  std::map<std::u16string, int32_t> counts_;  // by folded desktop id
};

// The bridge's side: who shows what, written to the registry on change.
class BadgeBook {
 public:
  // True when the registry changed.
  bool update(const platform::LauncherEntryUpdate& update);
  bool sender_gone(const std::string& sender);
  // Badges belong to running programs: none survive the bridge.
  static bool clear();

 private:
  struct Entry {
    std::string sender;
    int64_t count = 0;
    bool visible = false;
  };
  bool write(const std::u16string& id, const Entry& entry);

  std::map<std::u16string, Entry> entries_;  // by desktop id
};
