// A private desktop for one test: HOME, the XDG folders and the package
// database point into a temporary folder, so that desktop entries, icon
// themes and caches come from the test's own small files only.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/test_paths.h"

class XdgFixture {
 public:
  XdgFixture();
  ~XdgFixture();
  XdgFixture(const XdgFixture&) = delete;
  XdgFixture& operator=(const XdgFixture&) = delete;

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path home() const { return root() / "home"; }
  std::filesystem::path data_home() const { return home() / ".local/share"; }
  // $XDG_DATA_DIRS: system folder 0, then 1.
  std::filesystem::path system_data(int index) const { return root() / ("system" + std::to_string(index)); }
  std::filesystem::path user_applications() const { return data_home() / "applications"; }
  std::filesystem::path applications(int index) const { return system_data(index) / "applications"; }

  // Writes a desktop entry of type Application with a Name, an Exec and,
  // unless `extra` names one, the Icon "test-program" of the fixture's
  // hicolor theme.
  void add_application(const std::filesystem::path& folder, const std::string& file, const std::string& name,
                       const std::string& exec, const std::string& extra = "");

  // Sets an environment variable for the fixture's life.
  void set_env(const char* name, const char* value);

 private:
  struct Saved {
    std::string name;
    bool had_value;
    std::string value;
  };
  TempDir root_;
  std::vector<Saved> saved_;
};
