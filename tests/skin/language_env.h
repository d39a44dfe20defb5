// Sets the locale variables for one test and restores them afterwards.
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

// The constructor saves LC_ALL, LC_MESSAGES and LANG and then unsets them, so a test sees only the
// values it sets. The destructor puts back each saved value and unsets any variable that was
// absent before.
class ScopedLocaleEnv {
 public:
  ScopedLocaleEnv() {
    for (Saved& saved : saved_) {
      const char* value = getenv(saved.name);
      if (value) saved.value = value;
      unsetenv(saved.name);
    }
  }
  ~ScopedLocaleEnv() {
    for (const Saved& saved : saved_) {
      if (saved.value) setenv(saved.name, saved.value->c_str(), 1);
      else unsetenv(saved.name);
    }
  }
  ScopedLocaleEnv(const ScopedLocaleEnv&) = delete;
  ScopedLocaleEnv& operator=(const ScopedLocaleEnv&) = delete;
  void set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  Saved saved_[3] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
};
