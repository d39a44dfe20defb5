// The menus of the main screen: the item menu of a held icon, the main menu
// with its settings, the profiles menu and the language list, all as pages
// of one menu panel decided by get_entries.
#include <algorithm>

#include "app/application.h"
#include "device/sound_profile.h"
#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "launcher/element_text.h"
#include "launcher/language_reload_form.h"
#include "launcher/launcher_texts.h"
#include "launcher/main_screen.h"
#include "launcher/run_at_startup.h"
#include "launcher/uninstall_waiter.h"
#include "catalogue/uninstallers.h"
#include "catalogue/launch.h"
#include "base/log.h"
#include "base/utf.h"
#include "catalogue/running_tasks.h"
#include "i18n/language_files.h"
#include "widgets/menu_panel/language_menu.h"
#include "skin/memory_report.h"

namespace {

// Row looks named in the skin: the cancel look also serves the failure page's OK, and the red look
// marks the confirmations that cannot be undone.
constexpr char16_t kCancelRow[] = u"MenuElementCancel";
constexpr char16_t kRedRow[] = u"MenuElementRed";
// get_entries rebuilds this page from failure_caption_ and failure_key_, both stored by
// set_failure.
constexpr char16_t kFailurePage[] = u"StartFailure";
// The item menu's entries for the program's own actions: this, then the id.
constexpr std::u16string_view kActionPrefix = u"AppAction#";
// The entries of the hidden programs' page: this, then the item's key.
constexpr std::u16string_view kShowPrefix = u"HiddenShow#";

// The key is also the command sent back to get_entries when the entry is chosen; callers that need
// another label set text on entries.back() afterwards.
void add(std::vector<MenuEntry>& entries, std::u16string key, std::u16string row = u"", bool checked = false) {
  MenuEntry entry;
  entry.key = std::move(key);
  entry.row = std::move(row);
  entry.checked = checked;
  entries.push_back(std::move(entry));
}

// The key Cancel matches none of the keys handled in this file, so choosing it fills no page here.
void add_cancel(std::vector<MenuEntry>& entries) { add(entries, u"Cancel", kCancelRow); }

}  // namespace

// The menu calls this with the chosen entry's key or the page to open. Every handler sees every
// key and acts only on those it knows, either filling caption and entries for the next page or
// running a command and leaving them empty; no key may be claimed by two handlers. A true result
// from language_command starts the reload form.
void MainScreen::get_entries(uint32_t, const std::u16string& key, std::u16string& caption,
                             std::vector<MenuEntry>& entries) {
  app_menu_entries(key, caption, entries);
  main_menu_entries(key, caption, entries);
  // The failure page is rebuilt from the stored failure each time the menu asks for it, for
  // example after show_failure opened it.
  if (key == kFailurePage) failure_entries(caption, entries);
  profile_entries(key, caption, entries);
  if (language_command(skin_, kAppName, key, entries, kCancelRow)) reload_form_->start();
}

namespace {

// "vim-gtk3 and 2 other packages": what an uninstall removes.
std::u16string uninstall_text(const Properties& skin, const RemovalSummary& removal) {
  // With no other packages only the package name is shown. Example: package vim-gtk3, others 2 and
  // a translation "%1 and %2 other packages" give the text above; only the first occurrence of
  // each placeholder is replaced, and one missing from the translation is skipped.
  if (removal.others == 0) return removal.package;
  std::u16string text = skin.translate(u"AppUninstallOthers");
  const std::string count = std::to_string(removal.others);
  if (const size_t at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, removal.package);
  // to_string yields only ASCII digits, so widening each char to char16_t keeps them exact.
  if (const size_t at = text.find(u"%2"); at != std::u16string::npos) text.replace(at, 2, std::u16string(count.begin(), count.end()));
  return text;
}

}  // namespace

// Works on selected_, the item whose icon was held, for the item menu and each command it leads
// to; the launcher's own icon gets neither a run nor a switch entry.
void MainScreen::app_menu_entries(const std::u16string& key, std::u16string& caption,
                                  std::vector<MenuEntry>& entries) {
  const CatalogueItem& item = selected_;
  const bool running = item.running();
  const bool launcher = item.name == kAppName;
  if (key == u"AppMenu") {
    caption = shown_name(item.name);
    if (!launcher && !running) add(entries, u"AppRun");
    if (!launcher && running) add(entries, u"AppSwitch");
    // An item with no shortcut gets no action entries; each action's key is kActionPrefix plus its
    // id, and its label is the action's name.
    if (const ShortcutInfo* program = tasks_->shortcut_of(item)) {
      for (const platform::DesktopAction& action : program->actions) {
        add(entries, std::u16string(kActionPrefix) + from_utf8(action.id));
        entries.back().text = action.name;
      }
    }
    add(entries, item.favorite ? u"AppFavoritesRemove" : u"AppFavoritesAdd");
    if (running) add(entries, u"AppClose");
    if (item.uninstallable()) add(entries, u"AppUninstall");
    if (item.favorite) {
      const std::vector<std::u16string> shown = tasks_->shown_favorites();
      // Left is offered unless the item is first among the shown favourites, right unless it is
      // last, and neither if it is not among them. Example: with A, B, C shown, B gets both and A
      // only right.
      const auto at = std::find(shown.begin(), shown.end(), item.favorite_key());
      if (at != shown.end() && at != shown.begin()) add(entries, u"AppMoveLeft");
      if (at != shown.end() && at + 1 != shown.end()) add(entries, u"AppMoveRight");
    } else {
      // A favourite stays in sight: it leaves the favourites first.
      add(entries, u"AppHide");
    }
    add_cancel(entries);
  } else if (key == u"AppRun" || key == u"AppSwitch") {
    run_item(item);
  } else if (key.starts_with(kActionPrefix)) {
    Application::instance().idle_until_input();
    // The id is the key's text after the prefix, turned back into UTF-8.
    const std::string id = to_utf8(key.substr(kActionPrefix.size()));
    starts_.run(StartKind::program, item.name, [&] { return execute_action(item.path, id); });
  } else if (key == u"AppFavoritesAdd" || key == u"AppFavoritesRemove") {
    // The list is refilled whether or not the change was saved; only an unsaved change turns the
    // page into the failure page.
    const FavoriteChange change = key == u"AppFavoritesAdd" ? tasks_->add_favorite(item.favorite_key())
                                                             : tasks_->remove_favorite(item.favorite_key());
    refill_list();
    if (change == FavoriteChange::not_saved) failure_page(shown_name(item.name), u"FavoritesNotSaved", caption, entries);
  } else if (key == u"AppMoveLeft" || key == u"AppMoveRight") {
    // -1 moves the favourite one place to the left, 1 one place to the right.
    if (tasks_->move_favorite(item.favorite_key(), key == u"AppMoveLeft" ? -1 : 1) == FavoriteChange::not_saved)
      failure_page(shown_name(item.name), u"FavoritesNotSaved", caption, entries);
    refill_list();
  } else if (key == u"AppHide") {
    if (tasks_->hide(item.favorite_key()) == FavoriteChange::not_saved)
      failure_page(shown_name(item.name), u"FavoritesNotSaved", caption, entries);
    refill_list();
  } else if (key == u"AppClose") {
    // Closing the launcher's own task quits the application; otherwise close_waiter_ is started.
    if (close_task(item) == CloseAction::quit_launcher) {
      Application::instance().quit();
    } else {
      close_waiter_->start();
    }
  } else if (key == u"AppUninstall") {
    caption = shown_name(item.name);
    // A confirmation page: a disabled row says what would be removed, and the red confirmation
    // follows only when removal_summary gave a summary; without one only the unknown text and
    // Cancel remain.
    const std::optional<RemovalSummary> removal = removal_summary(item.uninstall_name);
    MenuEntry what;
    what.key = u"AppUninstallWhat";
    what.enabled = false;
    what.text = removal ? uninstall_text(skin_, *removal) : skin_.translate(u"AppUninstallUnknown");
    entries.push_back(what);
    if (removal) add(entries, u"AppReallyUninstall", kRedRow);
    add_cancel(entries);
  } else if (key == u"AppReallyUninstall") {
    bool use_waiter = false;
    // The lambda returns true whatever uninstall_task returns; use_waiter, set inside it, is read
    // once run has returned.
    starts_.run(StartKind::role, shown_name(item.name), [&] {
      use_waiter = uninstall_task(item);
      return true;
    });
    if (use_waiter) {
      uninstall_waiter_->start();
    } else {
      Application::instance().idle_until_input();  // the uninstaller program was started
    }
  }
}

void MainScreen::main_menu_entries(const std::u16string& key, std::u16string& caption,
                                   std::vector<MenuEntry>& entries) {
  if (key == u"MainMenu") {
    log_memory_report();
    caption = skin_.translate(u"MainMenu");
    // Each entry's key names both the page it opens or the command it runs.
    for (const char16_t* entry : {u"About", u"Help", u"Settings", u"Exit"}) add(entries, entry);
    add_cancel(entries);
  } else if (key == u"About") {
    about_->show_screen();
  } else if (key == u"Help") {
    show_help();
  } else if (key == u"Settings") {
    settings_entries(caption, entries);
  } else if (key == u"RunAtStartup") {
    toggle_run_at_startup();
    // The page stays, with the check mark moved.
    settings_entries(caption, entries);
  } else if (key == u"Exit") {
    // Exit needs a second step, the red ReallyExit, before quit is called.
    caption = skin_.translate(u"ExitCaption");
    add(entries, u"ReallyExit", kRedRow);
    add_cancel(entries);
  } else if (key == u"ReallyExit") {
    Application::instance().quit();
  } else if (key == u"RebuildList") {
    rebuild_list();
  } else if (key == u"HiddenPrograms") {
    hidden_entries(caption, entries);
  } else if (key.starts_with(kShowPrefix)) {
    // The key carries the hidden item's favourite key after the prefix. The list is refilled
    // either way, and an unsaved change replaces the hidden page with the failure page.
    const FavoriteChange change = tasks_->show_hidden(key.substr(kShowPrefix.size()));
    refill_list();
    if (change == FavoriteChange::not_saved) {
      failure_page(skin_.translate(u"HiddenPrograms"), u"FavoritesNotSaved", caption, entries);
      return;
    }
    // The page stays with the programs still hidden.
    hidden_entries(caption, entries);
  }
}

// Expects entries to be empty when called, since the disabled HiddenNone placeholder is added only
// when no hidden item added one; each hidden item is keyed with kShowPrefix and its favourite key,
// labelled with its name.
void MainScreen::hidden_entries(std::u16string& caption, std::vector<MenuEntry>& entries) {
  caption = skin_.translate(u"HiddenPrograms");
  for (const CatalogueItem& item : tasks_->hidden_list()) {
    add(entries, std::u16string(kShowPrefix) + item.favorite_key());
    entries.back().text = item.name;
  }
  if (entries.empty()) {
    add(entries, u"HiddenNone");
    entries.back().enabled = false;
  }
  add_cancel(entries);
}

void MainScreen::settings_entries(std::u16string& caption, std::vector<MenuEntry>& entries) {
  caption = skin_.translate(u"Settings");
  // Language is offered only when there is more than one language to choose; HiddenPrograms only
  // while something is hidden. RunAtStartup's check mark is read from the file system each time
  // the page is built.
  if (language_count_above_one()) add(entries, u"Language");
  add(entries, u"RunAtStartup", u"", runs_at_startup());
  if (!tasks_->hidden_list().empty()) add(entries, u"HiddenPrograms");
  add(entries, u"RebuildList");
  add_cancel(entries);
}

// In this order: the catalogue first, then the list, then a redraw.
void MainScreen::rebuild_list() {
  tasks_->rebuild();
  refill_list();
  refresh();
}

void MainScreen::profile_entries(const std::u16string& key, std::u16string& caption,
                                 std::vector<MenuEntry>& entries) {
  if (key == u"ProfilesMenu") {
    caption = skin_.translate(u"ProfilesMenu");
    // Each profile entry uses its own row look.
    add(entries, u"ProfileRing", u"MenuElementRing");
    add(entries, u"ProfileVibrate", u"MenuElementVibrate");
    add(entries, u"ProfileSilent", u"MenuElementSilent");
    add_cancel(entries);
  } else if (key == u"ProfileRing") {
    set_profile(profile_ring);
  } else if (key == u"ProfileVibrate") {
    set_profile(profile_vibrate);
  } else if (key == u"ProfileSilent") {
    set_profile(profile_silent);
  }
}

// Stores the profile in profile_, applies it to the device, then updates what the screen shows.
void MainScreen::set_profile(int32_t profile) {
  profile_ = profile;
  set_sound_profile(profile);
  show_profile();
}

// Always stores and logs the failure, but opens the failure page only while the screen is unlocked
// and the main screen or its menu is on top; otherwise nothing opens. The last argument tells open
// whether the main screen itself was on top.
void MainScreen::show_failure(const std::u16string& caption, const std::u16string& key) {
  set_failure(caption, key);
  Application& application = Application::instance();
  Node* top = application.top_form();
  if (locked_ || (top != this && top != menu_.get())) return;
  application.bring_to_front();
  menu_->open(kFailurePage, caption, top == this);
}

// For commands run inside get_entries: the page that was being built is replaced by the failure
// page.
void MainScreen::failure_page(const std::u16string& caption, const std::u16string& key, std::u16string& page_caption,
                              std::vector<MenuEntry>& entries) {
  set_failure(caption, key);
  // Clearing drops any entries the caller had already added.
  entries.clear();
  failure_entries(page_caption, entries);
}

void MainScreen::set_failure(const std::u16string& caption, const std::u16string& key) {
  log() << "Failure: " << caption << ": " << skin_.translate(key) << "\n";
  failure_caption_ = caption;
  failure_key_ = key;
}

// The failure's language key is the page's only line, followed by OK in the cancel look.
void MainScreen::failure_entries(std::u16string& caption, std::vector<MenuEntry>& entries) {
  caption = failure_caption_;
  add(entries, failure_key_);
  add(entries, u"OK", kCancelRow);
}
