// MainScreen: the launcher itself. The form that stays on the application's
// stack while the program runs: the top bar (time, operator, gauges, sound
// profile, list jumps), the application list (quick buttons, favourites,
// applications, settings, menu row) and the lock panels. It owns the
// catalogue, the menus, the waiters and its two timers, and it is the
// application's listener, the menus' provider and the list's data source.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/application_listener.h"
#include "app/timer.h"
#include "widgets/menu_panel/menu_panel.h"
#include "widgets/vlist/vlist.h"
#include "launcher/list_layout.h"
#include "launcher/list_rows.h"
#include "launcher/quick_buttons.h"
#include "launcher/unlock_button.h"
#include "catalogue/catalogue_item.h"
#include "catalogue/catalogue.h"
#include "widgets/check_box/check_box.h"
#include "skin/form.h"
#include "widgets/progress/progress.h"
#include "skin/properties.h"

class AboutScreen;
class CloseWaiter;

// The program's own catalogue files, with icons of twice the usual size on
// a high-density skin.
CatalogueFiles launcher_catalogue(const Properties& skin);

class UninstallWaiter;
class LanguageReloadForm;

class MainScreen final : public Form,
                         public ReloadListener,
                         public MenuProvider,
                         public TimerListener,
                         public ApplicationListener,
                         public ButtonListener,
                         public GeometryListener,
                         public CheckBoxListener,
                         public VListSource,
                         public UnlockListener {
 public:
  // Seconds an icon is held before its item menu opens.
  static constexpr double hold_seconds = 0.5;
  static constexpr double refresh_seconds = 5.0;
  static constexpr double lock_watch_seconds = 1.0;

  // Builds the catalogue from `catalogue`, binds the skin's node "Main" and
  // starts locked. Needs the application object. Throws the skin
  // exceptions for missing skin parts.
  MainScreen(Properties& skin, CatalogueFiles catalogue);
  ~MainScreen() override;

  // ReloadListener: rebuilds from "Main" and binds every element again.
  void reload_skin(Properties& skin) override;

  // Form
  void life_cycle(double dt) override;
  void draw(RenderSurface& surface, Point offset) override;

  // MenuProvider: the pages and commands of every menu (main_screen_menus.cpp).
  void get_entries(uint32_t context, const std::u16string& key, std::u16string& caption,
                   std::vector<MenuEntry>& entries) override;

  // TimerListener: the 5 s refresh and the 1 s lock watch.
  void on_timer(Timer* timer, int32_t reason) override;

  // ApplicationListener
  void on_command_line(const std::u16string& text) override;
  bool can_close() override { return false; }
  void on_resolution_changed() override;
  void on_help() override { show_help(); }
  void on_suspend() override;
  void on_resume() override;
  // Nothing shows while the display is dark: the counters and gauges wait,
  // and are read afresh as it lights.
  void on_display_dark(bool dark) override;

  // ButtonListener: the top bar, the menu button and the quick buttons.
  // CheckBoxListener: the sound-profile button opens the profiles menu.
  void on_state_click(CheckBox& check_box, const ClickInfo& info) override;
  // UnlockListener: the knob reached the end of its track.
  void unlock_reached(UnlockButton& button) override;

  // VListSource of "listApps".
  void item_clicked(VList& list, int32_t index) override;
  std::unique_ptr<VListRow> create_item(VList& list, int32_t index) override;
  // Fills a row of the list with its data (the rows call this).
  void bind_row(ListRow& row, bool created);
  // An icon of a row was pressed or released, or clicked.
  void icon_press_changed(IconRow& row, int32_t slot, Button& icon);
  void icon_clicked(IconRow& row, int32_t slot);

  // Locks or unlocks the screen (main_screen_lock.cpp).
  void lock(bool locked);
  bool locked() const { return locked_; }

  // Catalogue lists -> list rows: refill, then the counters, gauges and clock.
  void refill_list();
  void refresh();
  // The list's row count from the screen width and the catalogue.
  void size_list();
  // Moves the list by sections, as the two list buttons do, counting from
  // the first row that shows below the list's top border.
  void list_up();
  void list_down();
  int32_t first_shown_row() const;

  // Opens a menu page as an overlay ("AppMenu", "MainMenu", "ProfilesMenu").
  void open_menu(const std::u16string& key);
  // Starts the help file named by the language.
  void show_help();
  // The item of a section at an index, or null.
  const CatalogueItem* item_at(ListSection section, size_t index) const;

  Properties& skin() const { return skin_; }
  Catalogue& tasks() { return *tasks_; }
  MenuPanel& menu() { return *menu_; }
  AboutScreen& about() { return *about_; }
  CloseWaiter& close_waiter() { return *close_waiter_; }
  UninstallWaiter& uninstall_waiter() { return *uninstall_waiter_; }
  const CatalogueItem& selected_item() const { return selected_; }
  const ListSections& sections() const { return sections_; }
  int32_t per_row() const { return per_row_; }
  int32_t profile() const { return profile_; }
  VList& list() const { return *list_; }
  double hold_time() const { return hold_time_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(MainScreen); }
  // Every frame while an icon is held; otherwise the clock's next minute,
  // or sooner when an element needs it.
  double own_quiet_time() const override;

 private:
  void bind_elements();
  void apply_lock_state();
  ListSections current_sections() const;
  void update_clock(bool force);
  void set_gauge(Node* gauge, double value);
  void run_applet(bool found, const std::u16string& id);
  // Opens a built-in settings panel (clock, phone and network, power).
  void run_builtin_applet(bool (Catalogue::*find)(std::u16string&) const);
  // Starts the program of quick button 0..3.
  void run_quick_program(int32_t button);
  void bind_icon_row(IconRow& row);
  // The item shown in a slot of the list row `row`, or null.
  const CatalogueItem* item_in_row(int32_t row, int32_t slot) const;
  void release_hold();

  // The menus (main_screen_menus.cpp).
  void app_menu_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void main_menu_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void profile_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void settings_entries(std::u16string& caption, std::vector<MenuEntry>& entries);
  void set_profile(int32_t profile);
  // "btnProfiles" shows the state of the current profile.
  void show_profile();
  void rebuild_list();

  // The lock watch (main_screen_lock.cpp).
  void watch_lock();

  Properties& skin_;
  std::unique_ptr<AboutScreen> about_;
  std::unique_ptr<MenuPanel> menu_;
  std::unique_ptr<Catalogue> tasks_;

  // Bound elements: valid until the next reload.
  VList* list_ = nullptr;
  Button* list_up_ = nullptr;
  Button* list_down_ = nullptr;
  Node* time2_ = nullptr;
  Node* operator_ = nullptr;
  Node* profiles_ = nullptr;
  Node* battery_ = nullptr;
  Node* signal_ = nullptr;
  Node* battery_button_ = nullptr;
  Node* locked_panel_ = nullptr;
  Node* lock_button_ = nullptr;
  Node* unlocked_panel_ = nullptr;
  Node* locking_ = nullptr;
  Node* top_buttons_ = nullptr;
  Node* date_ = nullptr;
  Node* time_ = nullptr;

  int32_t profile_ = 0;
  CatalogueItem selected_;
  ElementRef<Button> held_icon_;
  ElementRef<Progress> held_gauge_;
  double hold_time_ = 0;
  bool locked_ = true;  // a new screen is locked
  int32_t per_row_ = 1;
  ListSections sections_;
  QuickButtons lock_buttons_;

  std::u16string operator_text_;
  std::u16string time_text_;
  int64_t clock_minute_ = -1;  // the minute the clock texts were made for
  bool drawn_ = false;

  std::unique_ptr<CloseWaiter> close_waiter_;
  std::unique_ptr<UninstallWaiter> uninstall_waiter_;
  std::unique_ptr<LanguageReloadForm> reload_form_;
  Timer refresh_timer_;
  Timer lock_timer_;
};
