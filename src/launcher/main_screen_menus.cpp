// The menus of the main screen: the item menu of a held icon, the main menu
// with its settings, the profiles menu and the language list, all as pages
// of one menu panel decided by get_entries.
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
#include "model/launch.h"
#include "model/log.h"
#include "model/running_tasks.h"
#include "skin/language_files.h"
#include "skin/memory_report.h"

namespace {

constexpr char16_t kCancelRow[] = u"MenuElementCancel";
constexpr char16_t kRedRow[] = u"MenuElementRed";

void add(std::vector<MenuEntry>& entries, std::u16string key, std::u16string row = u"", bool checked = false) {
  MenuEntry entry;
  entry.key = std::move(key);
  entry.row = std::move(row);
  entry.checked = checked;
  entries.push_back(std::move(entry));
}

void add_cancel(std::vector<MenuEntry>& entries) { add(entries, u"Cancel", kCancelRow); }

}  // namespace

void MainScreen::get_entries(uint32_t, const std::u16string& key, std::u16string& caption,
                             std::vector<MenuEntry>& entries) {
  app_menu_entries(key, caption, entries);
  main_menu_entries(key, caption, entries);
  profile_entries(key, caption, entries);
  notice_entries(key, caption, entries);
  if (language_command(skin_, kAppName, key, entries, kCancelRow)) reload_form_->start();
}

void MainScreen::app_menu_entries(const std::u16string& key, std::u16string& caption,
                                  std::vector<MenuEntry>& entries) {
  const TaskItem& item = selected_;
  const bool running = item.running();
  const bool launcher = item.name == kAppName;
  if (key == u"AppMenu") {
    caption = shown_name(item.name);
    if (!launcher && !running) add(entries, u"AppRun");
    if (!launcher && running) add(entries, u"AppSwitch");
    add(entries, item.favorite ? u"AppFavoritesRemove" : u"AppFavoritesAdd");
    if (running) add(entries, u"AppClose");
    if (item.uninstallable()) add(entries, u"AppUninstall");
    add_cancel(entries);
  } else if (key == u"AppRun" || key == u"AppSwitch") {
    if (running) {
      switch_to_task(item);
    } else if (!execute_file(item.path, item.arguments)) {
      notice_page({shown_name(item.name), skin_.translate(u"NoticeCannotStart")}, caption, entries);
      return;
    }
    Application::instance().idle_until_input();
  } else if (key == u"AppFavoritesAdd" || key == u"AppFavoritesRemove") {
    const FavoriteChange change = key == u"AppFavoritesAdd" ? tasks_->add_favorite(item.favorite_key())
                                                             : tasks_->remove_favorite(item.favorite_key());
    refill_list();
    if (change == FavoriteChange::not_saved) {
      notice_page({shown_name(item.name), skin_.translate(u"NoticeFavoritesNotSaved")}, caption, entries);
    }
  } else if (key == u"AppClose") {
    if (close_task(item) == CloseAction::quit_launcher) {
      Application::instance().quit();
    } else {
      close_waiter_->start();
    }
  } else if (key == u"AppUninstall") {
    caption = shown_name(item.name);
    add(entries, u"AppReallyUninstall", kRedRow);
    add_cancel(entries);
  } else if (key == u"AppReallyUninstall") {
    if (uninstall_task(item)) {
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
    caption = skin_.translate(u"ExitCaption");
    add(entries, u"ReallyExit", kRedRow);
    add_cancel(entries);
  } else if (key == u"ReallyExit") {
    Application::instance().quit();
  } else if (key == u"RebuildList") {
    rebuild_list();
  }
}

void MainScreen::settings_entries(std::u16string& caption, std::vector<MenuEntry>& entries) {
  caption = skin_.translate(u"Settings");
  if (language_count_above_one()) add(entries, u"Language");
  add(entries, u"RunAtStartup", u"", runs_at_startup());
  add(entries, u"RebuildList");
  add_cancel(entries);
}

void MainScreen::rebuild_list() {
  tasks_->rebuild();
  refill_list();
  refresh();
}

void MainScreen::profile_entries(const std::u16string& key, std::u16string& caption,
                                 std::vector<MenuEntry>& entries) {
  if (key == u"ProfilesMenu") {
    caption = skin_.translate(u"ProfilesMenu");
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

void MainScreen::set_profile(int32_t profile) {
  profile_ = profile;
  set_sound_profile(profile);
  show_profile();
}
