// A catalogue of the test's own: a private desktop (XdgFixture), a fresh
// registry, an application folder with a system folder, and a window list
// that the test fills.
#pragma once
#include <filesystem>
#include <memory>
#include <set>

#include "catalogue/catalogue.h"
#include "base/utf.h"
#include "platform/window_list.h"
#include "support/scoped_registry.h"
#include "support/xdg_fixture.h"

// A window list that the test fills. close and activate only record the id they are given and
// leave the window listed, while terminate is the one call that removes a window.
class FakeWindowList final : public platform::WindowList {
 public:
  std::vector<platform::RunningWindow> windows() override { return windows_; }
  // The id is recorded even when no window has it; the result only says whether it is listed.
  bool close(platform::WindowId window) override {
    closed.insert(window);
    return alive(window);
  }
  bool alive(platform::WindowId window) override {
    for (const auto& w : windows_)
      if (w.window == window) return true;
    return false;
  }
  bool activate(platform::WindowId window) override {
    activated.insert(window);
    return alive(window);
  }
  // Removes every window with this id and reports whether any was there.
  bool terminate(platform::WindowId window) override {
    const bool was = alive(window);
    std::erase_if(windows_, [&](const auto& w) { return w.window == window; });
    return was;
  }

  void add(platform::WindowId window, const std::u16string& program, const std::u16string& title = u"title") {
    platform::RunningWindow w;
    w.window = window;
    w.title = title;
    w.program = program;
    windows_.push_back(std::move(w));
  }
  // A Wayland window: no program, an app id.
  void add_app_id(platform::WindowId window, const std::string& app_id) {
    platform::RunningWindow w;
    w.window = window;
    w.title = u"title";
    w.app_id = app_id;
    windows_.push_back(std::move(w));
  }
  // Takes a fully built window, for fields that the other add forms leave empty.
  void add(platform::RunningWindow window) { windows_.push_back(std::move(window)); }

  // Every id passed to close or activate, listed or not. These are sets, so a repeated request
  // shows once.
  std::set<platform::WindowId> closed, activated;

 private:
  std::vector<platform::RunningWindow> windows_;
};

class CatalogueFixture {
 public:
  // The list is installed process-wide until the destructor sets nullptr. Two live fixtures would
  // clash: the first one to end removes the list from under the other.
  CatalogueFixture() : windows_(std::make_shared<FakeWindowList>()) {
    std::filesystem::create_directories(system_folder());
    platform::set_window_list(windows_);
  }
  ~CatalogueFixture() { platform::set_window_list(nullptr); }

  std::filesystem::path app() const { return xdg_.root() / "app"; }
  std::filesystem::path system_folder() const { return app() / "system"; }
  // icon_size is passed through to the catalogue files, and the catalogue built from them.
  CatalogueFiles files(int32_t icon_size = 16) const {
    return CatalogueFiles::in_app_folder(from_utf8(app().string()), icon_size);
  }
  std::unique_ptr<Catalogue> build(int32_t icon_size = 16) const { return std::make_unique<Catalogue>(files(icon_size)); }

  // A program of the test's own, so that Exec resolves to a real file.
  std::filesystem::path program(const std::string& name) {
    // A script whose interpreter is /bin/true, so running it does nothing and succeeds. owner_all
    // sets the permissions to rwx for the owner alone.
    const auto path = xdg_.root() / "bin" / name;
    write_bytes(path, "#!/bin/true\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  void add_plugin(const std::string& source, const std::string& name) {
    // name may contain subfolders, and they are created first.
    std::filesystem::create_directories((system_folder() / name).parent_path());
    // Copies a plugin built into the build tree's tests/cpl, replacing any earlier copy.
    std::filesystem::copy_file(std::filesystem::path(VANTORO_BINARY_DIR) / "tests/cpl" / source, system_folder() / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  XdgFixture& xdg() { return xdg_; }
  FakeWindowList& windows() { return *windows_; }
  ScopedRegistry& registry() { return registry_; }

 private:
  // Declared first, so it is built before the constructor body calls system_folder(), which reads
  // xdg_.root().
  XdgFixture xdg_;
  ScopedRegistry registry_;
  std::shared_ptr<FakeWindowList> windows_;
};

// Item names in the catalogue's order.
inline std::vector<std::u16string> names_of(const std::vector<CatalogueItem>& items) {
  std::vector<std::u16string> names;
  for (const CatalogueItem& item : items) names.push_back(item.name);
  return names;
}
