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
#include "app/thread_signal.h"
#include "app/timer.h"
#include "device/program_badges.h"
#include "catalogue/catalogue_watch.h"
#include "catalogue/prepared_catalogue.h"
#include "widgets/menu_panel/menu_panel.h"
#include "widgets/vlist/vlist.h"
#include "launcher/keyed_form.h"
#include "launcher/list_layout.h"
#include "launcher/list_rows.h"
#include "launcher/quick_buttons.h"
#include "launcher/start_watch.h"
#include "launcher/unlock_button.h"
#include "catalogue/catalogue_item.h"
#include "catalogue/catalogue.h"
#include "catalogue/program_search.h"
#include "widgets/check_box/check_box.h"
#include "skin/form.h"
#include "widgets/progress/progress.h"
#include "skin/properties.h"

class AboutScreen;
class CloseWaiter;
class HelpScreen;

// The program's own catalogue files, with icons of twice the usual size on
// a high-density skin.
CatalogueFiles launcher_catalogue(const Properties& skin);

class UninstallWaiter;
class LanguageReloadForm;

class MainScreen final : public KeyedForm,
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
  // The same with a catalogue prepared beforehand; its lists are filled here.
  MainScreen(Properties& skin, PreparedCatalogue catalogue);
  ~MainScreen() override;

  // ReloadListener: rebuilds from "Main" and binds every element again.
  void reload_skin(Properties& skin) override;

  // Form
  void life_cycle(double dt) override;
  void draw(RenderSurface& surface, Point offset) override;
  // Keys the skin binds to no button (main_screen_keys.cpp): Back scrolls
  // the list to its top, the soft keys open the main and profiles menus.
  bool screen_key(const KeyEvent& event) override;
  // A letter or digit typed on the unlocked screen starts a search; while
  // searching, typed text extends it (main_screen_search.cpp).
  bool on_char(std::u16string_view text) override;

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

  // Type to find (main_screen_search.cpp): the list shows the row
  // "ElementSearch" with the text and the items found, best first, in icons
  // rows. A skin without that row has no search. `input_panel`: the row's
  // edit field takes the text input, which brings up the input panel.
  void start_search(const std::u16string& text, bool input_panel = false);
  // Back to the whole list.
  void end_search();
  bool searching() const { return searching_; }
  const std::u16string& search_text() const { return search_text_; }
  // The items found, best first.
  std::vector<const CatalogueItem*> search_results() const;

  // Opens a menu page as an overlay ("AppMenu", "MainMenu", "ProfilesMenu").
  void open_menu(const std::u16string& key);
  // Whether the program is starting (its icon shows the activity mark).
  bool starting(const std::u16string& path) const { return starts_.starting(path); }
  // Opens the help page named by the language with the desktop's program
  // for HTML; where there is none, or it fails, shows the page's text here.
  void show_help();
  // Brings the item's window to the front, or starts it (a tap, "AppRun",
  // "AppSwitch"); the frames wait for input meanwhile.
  void run_item(const CatalogueItem& item);
  // Says on screen (and in the log) that what `caption` names could not be
  // started or uninstalled, with the text of language key `key`: a small
  // page of the menu.
  // Only the log hears of it while locked or while another screen is up.
  void show_failure(const std::u16string& caption, const std::u16string& key);
  // A failure found at start-up, said the same way once the screen is
  // unlocked and settled with no other page up (main_screen_notice.cpp).
  void show_notice(const std::u16string& caption, const std::u16string& key);
  // The item of a section at an index, or null.
  const CatalogueItem* item_at(ListSection section, size_t index) const;

  Properties& skin() const { return skin_; }
  Catalogue& tasks() { return *tasks_; }
  MenuPanel& menu() { return *menu_; }
  AboutScreen& about() { return *about_; }
  HelpScreen& help() { return *help_; }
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
  RowKind row_kind(int32_t index) const;
  // The list's rows: the sections' or, while searching, the search's.
  int32_t row_count() const;

  // Type to find (main_screen_search.cpp).
  void set_search_text(std::u16string text);
  // Finds again (after a change of the text or of the catalogue) and brings
  // the rows up to date in place.
  void find_again();
  bool search_key(const KeyEvent& event);
  int32_t search_rows() const;
  const CatalogueItem* search_result(int32_t row, int32_t slot) const;
  void bind_search_row(ListRow& row);
  void show_search_row(ListRow& row);
  void focus_first_found();
  void keep_search_input();
  void release_hold();
  // The starts under way end when their program's window shows.
  void watch_starts();
  void rescan_if_due();
  void keep_watching();
  void step_starting_marks(double dt);
  // Binds every row on screen again.
  void refresh_rows();

  // The menus (main_screen_menus.cpp).
  void app_menu_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void main_menu_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void profile_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries);
  void settings_entries(std::u16string& caption, std::vector<MenuEntry>& entries);
  // The hidden programs' page: each one, tapped, comes back to the list.
  void hidden_entries(std::u16string& caption, std::vector<MenuEntry>& entries);
  void set_profile(int32_t profile);
  // "btnProfiles" shows the state of the current profile.
  void show_profile();
  void rebuild_list();

  // The lock watch (main_screen_lock.cpp).
  void watch_lock();
  // "unlock_key_hint", where the skin has it, names the knob's unlock key.
  void show_unlock_hint();
  // The phone-state bridge changed what the screen shows.
  void phone_state_changed();
  void close_forms_above();
  // A failed start told by the start watch; the help falls back to its text.
  void start_failed(const std::u16string& caption, const std::u16string& key);
  // The language's help page (path macros in it).
  std::u16string help_page() const;
  // The help page's text on the help screen, or in a message box when the
  // skin has none; false when the page cannot be read.
  bool show_help_here();

  // The failure page (main_screen_menus.cpp): the failure it shows (logged),
  // its entries, and the page in place of the one the menu would show next.
  void set_failure(const std::u16string& caption, const std::u16string& key);
  void failure_entries(std::u16string& caption, std::vector<MenuEntry>& entries);
  void failure_page(const std::u16string& caption, const std::u16string& key, std::u16string& page_caption,
                    std::vector<MenuEntry>& entries);
  // Shows the first waiting notice when the screen can (main_screen_notice.cpp).
  void show_pending_notice();

  Properties& skin_;
  std::unique_ptr<AboutScreen> about_;
  std::unique_ptr<HelpScreen> help_;
  std::unique_ptr<MenuPanel> menu_;
  // Programs installed or removed meanwhile, looked for twice a second; made
  // before the catalogue's first scan so that nothing falls in between.
  std::unique_ptr<CatalogueWatch> catalogue_watch_;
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

  struct Notice {
    std::u16string caption, key;
  };
  std::vector<Notice> pending_notices_;  // waiting to be shown

  std::unique_ptr<CloseWaiter> close_waiter_;
  std::unique_ptr<UninstallWaiter> uninstall_waiter_;
  std::unique_ptr<LanguageReloadForm> reload_form_;
  Timer refresh_timer_;
  Timer lock_timer_;
  ProgramBadges badges_;
  ThreadSignal phone_state_;
  ThreadSignal catalogue_changed_;
  StartWatch starts_;
  ProgramSearch search_;
  std::u16string search_text_;
  std::vector<size_t> found_;  // indices into search_, best first
  bool searching_ = false;
  bool search_input_panel_ = false;  // the search row's field takes the text input
  std::u16string failure_caption_;  // the failure page shown last
  std::u16string failure_key_;
  Timer watch_timer_;
  Timer trim_timer_;  // gives the start's free memory back once the screen is up
  double starting_clock_ = 0;  // seconds the starting marks have blinked
};
