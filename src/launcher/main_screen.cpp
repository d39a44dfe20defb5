/*
 * Runs the launcher's main screen: the application list, the lock panels, the clock, operator and
 * gauge displays, and the menus, help and reports of failed starts. Its data lives in the
 * catalogue (tasks_). The lists are refilled from it on each refresh, and the programs are
 * rescanned when the catalogue watch reports a due change or on resume. reload_skin runs from the
 * constructor and rebinds every element pointer and resets the list. Timers drive the rest:
 * refresh updates status and list, watch checks pending changes and starts, lock leads to
 * watch_lock, and trim frees start-up memory once.
 */
#include "launcher/main_screen.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "device/battery.h"
#include "device/date_time.h"
#include "device/phone_state_changes.h"
#include "device/sound_profile.h"
#include "device/state_monitors.h"
#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "launcher/element_text.h"
#include "launcher/help_screen.h"
#include "launcher/help_text.h"
#include "launcher/language_reload_form.h"
#include "launcher/launcher_texts.h"
#include "launcher/uninstall_waiter.h"
#include "catalogue/launch.h"
#include "catalogue/running_tasks.h"
#include "base/log.h"
#include "base/stopwatch.h"
#include "platform/default_applications.h"
#include "platform/memory_use.h"
#include "skin/skin_errors.h"

namespace {

constexpr char16_t kControlPanel[] = u"%windows%/ctlpnl.exe";
constexpr double kWatchSeconds = 0.5;
// The interval of one lit dot: three dots take 0.9 seconds per round.
constexpr double kStartingDotSeconds = 0.3;
constexpr double kTrimSeconds = 0.25;  // after the first frame

}  // namespace

CatalogueFiles launcher_catalogue(const Properties& skin) {
  CatalogueFiles files;
  // A high-density skin asks for icons at twice the default size.
  if (skin.high_density()) files.icon_size = 2 * kDefaultIconSize;
  // One-colour icons take the colour of the icon labels.
  if (const std::optional<NodeRecord> row = skin.find_named_node(u"Element4Icons")) {
    const Color c = skin.get_color(*row, u"symbolic_color", Color{0x2E, 0x34, 0x36, 0xFF});
    // Packs the colour as 0xRRGGBB and drops alpha; the fallback gives 0x2E3436. Without an
    // Element4Icons node the colour is left as CatalogueFiles has it.
    files.symbolic_color = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
  }
  return files;
}

// Prepares the catalogue files and hands them to the constructor that takes a prepared catalogue.
MainScreen::MainScreen(Properties& skin, CatalogueFiles catalogue)
    : MainScreen(skin, prepare_catalogue(std::move(catalogue))) {}

MainScreen::MainScreen(Properties& skin, PreparedCatalogue catalogue)
    : ReloadListener(skin),
      skin_(skin),
      about_(std::make_unique<AboutScreen>(skin)),
      help_(std::make_unique<HelpScreen>(skin)),
      menu_(std::make_unique<MenuPanel>(Application::instance(), 0, skin, *this, u"Menu", u"MenuElement")),
      catalogue_watch_(std::move(catalogue.watch)),
      tasks_(std::move(catalogue.catalogue)),
      close_waiter_(std::make_unique<CloseWaiter>(skin, *this)),
      uninstall_waiter_(std::make_unique<UninstallWaiter>(skin, *this)),
      reload_form_(std::make_unique<LanguageReloadForm>(skin)),
      refresh_timer_(this),
      lock_timer_(this),
      phone_state_([this] { phone_state_changed(); }),
      catalogue_changed_([this] {
        // A change may be due now or still pending; keep_watching starts the watch timer for the
        // pending case.
        rescan_if_due();
        keep_watching();
      }),
      starts_([this](const std::u16string& caption, const std::u16string& key) { start_failed(caption, key); }),
      watch_timer_(this),
      trim_timer_(this) {
  // The lists are filled before reload_skin sizes the list from them. The watch and phone-state
  // callbacks are connected only after that, once every element is bound.
  tasks_->fill_favorites_and_applications();
  reload_skin(skin);
  catalogue_watch_->notify([this] { catalogue_changed_.raise(); });
  // When the start marks end, the rows are redrawn so their starting marks go.
  starts_.set_on_marks_ended([this] { refresh_rows(); });
  // The screen starts locked: its keys are taken from the start, not only
  // after a later lock.
  Application::instance().grab_hardware_keys(locked_);
  set_phone_state_observer([this] { phone_state_.raise(); });
}

MainScreen::~MainScreen() {
  // The sources that call back into the screen go first, then the timers; otherwise a late
  // phone-state or catalogue event could run refill_list or start the watch timer again after its
  // cancel.
  set_phone_state_observer(nullptr);
  catalogue_watch_.reset();  // its thread raises catalogue_changed_
  watch_timer_.cancel();
  trim_timer_.cancel();
  lock_timer_.cancel();
  refresh_timer_.cancel();
  // The application may already be gone; the listener is cleared only if it is this screen.
  if (Application::exists()) {
    Application& application = Application::instance();
    if (application.listener() == this) application.set_listener(nullptr);
    application.remove_form(*this);
  }
}

void MainScreen::reload_skin(Properties& skin) {
  // Throws for a skin without a Main node, and nothing below runs then.
  if (!load_from_skin(skin, u"Main")) throw skin::NodeNotFoundInSkin(u"Main");
  // The held icon and the cached texts belong to the old elements. Resetting them ends any hold
  // and makes refresh write the operator and time into the new elements even when the texts are
  // unchanged.
  held_icon_ = {};
  held_gauge_ = {};
  operator_text_.clear();
  time_text_.clear();
  clock_minute_ = -1;
  bind_elements();
  show_unlock_hint();
  Application::instance().key_focus().set_look(skin);
  // Needs locked_panel_, which bind_elements has just set.
  lock_buttons_.bind(*locked_panel_, this);
  apply_lock_state();
  size_list();
  refresh();
}

void MainScreen::bind_elements() {
  // Every button of the screen reports to it; the order is the skin's contract.
  auto bind = [this](std::u16string_view name) -> Node* {
    Node& element = child(name);
    if (auto* button = dynamic_cast<Button*>(&element)) {
      button->set_listener(this);
      button->set_geometry_listener(this);
    }
    return &element;
  };
  list_ = &child_as<VList>(u"listApps");
  list_->set_source(this);
  // Each button's own action on a tap.
  auto on_tap = [](auto* element, std::function<void()> action) {
    if (auto* button = dynamic_cast<Button*>(element)) button->set_on_click(std::move(action));
    return element;
  };
  list_up_ = on_tap(&bind_button(*this, u"btnListUp", *this), [this] { list_up(); });
  list_down_ = on_tap(&bind_button(*this, u"btnListDown", *this), [this] { list_down(); });
  time2_ = on_tap(bind(u"time2"), [this] { run_builtin_applet(&Catalogue::find_clock_applet); });
  operator_ = on_tap(bind(u"operator"), [this] { run_builtin_applet(&Catalogue::find_phone_applet); });
  profiles_ = on_tap(bind(u"btnProfiles"), [this] { open_menu(u"ProfilesMenu"); });
  // When the profiles element is a check box, its state shows the sound profile, and a state click
  // also opens the profiles menu through on_state_click.
  if (auto* check_box = dynamic_cast<CheckBox*>(profiles_)) check_box->set_listener(this);
  battery_ = bind(u"battery");
  signal_ = bind(u"signal_strength");
  battery_button_ = on_tap(bind(u"btnBattery"), [this] { run_builtin_applet(&Catalogue::find_power_applet); });
  locked_panel_ = bind(u"locked");
  lock_button_ = bind(u"btnLock");
  // Only an UnlockButton reports unlocking; any other kind of element there gets no unlock
  // listener.
  if (auto* knob = dynamic_cast<UnlockButton*>(lock_button_)) knob->set_unlock_listener(this);
  // The search button is the skin's choice; it brings up the input panel.
  if (auto* search = dynamic_cast<Button*>(find_child(u"btnSearch"))) search->set_on_click([this] { start_search(u"", true); });
  unlocked_panel_ = bind(u"unlocked");
  locking_ = bind(u"locking");
  top_buttons_ = bind(u"top_buttons");
  // The date and time are children of the locking panel, so they are looked up after it is bound.
  date_ = &locking_->child(u"date");
  time_ = &locking_->child(u"time");
}

void MainScreen::apply_lock_state() {
  // The locked panel never takes input itself. Its visibility and the locking panel's follow
  // locked_, the unlocked panel shows otherwise, and the top buttons work only while unlocked.
  locked_panel_->set_enabled(false);
  top_buttons_->set_enabled(!locked_);
  unlocked_panel_->set_visible(!locked_);
  locked_panel_->set_visible(locked_);
  locking_->set_visible(locked_);
}

ListSections MainScreen::current_sections() const {
  ListSections sections;
  // Example: 13 favourites at 6 per row give 3 rows.
  sections[ListSection::favorites] = rows_for(tasks_->favorites_list().size(), per_row_);
  sections[ListSection::applications] = rows_for(tasks_->applications_list().size(), per_row_);
  sections[ListSection::settings] = rows_for(tasks_->settings_list().size(), per_row_);
  return sections;
}

void MainScreen::size_list() {
  // per_row_ has to be set before current_sections divides by it.
  per_row_ = items_per_row(Application::instance().client_info().client_width, skin_.high_density());
  badges_.read();
  sections_ = current_sections();
  // A skin without a search row cannot hold the list in search mode, so the search ends here.
  if (searching_ && !skin_.find_named_node(u"ElementSearch")) searching_ = false;
  // Rebuilds the list from scratch, unlike the row-by-row steps of refill_list.
  list_->reset(row_count());
}

void MainScreen::refill_list() {
  tasks_->fill_favorites_and_applications();
  badges_.read();
  // During a search the list shows results rather than sections, so the results are indexed and
  // searched again instead of the rows being changed.
  if (searching_) {
    // The sections are brought up to date when the search ends.
    sections_ = current_sections();
    search_.index(*tasks_);
    find_again();
    return;
  }
  // The old sizes are kept so that the difference becomes list steps; they are applied in the
  // order list_changes gives, which keeps each index right.
  const ListSections old_sections = sections_;
  sections_ = current_sections();
  for (const ListChange& change : list_changes(old_sections, sections_)) {
    switch (change.kind) {
      case ListChange::insert: list_->inserted(change.index); break;
      case ListChange::remove: list_->removed(change.index); break;
      case ListChange::refresh: list_->refresh(change.index); break;
    }
  }
}

void MainScreen::refresh() {
  // The operator element is written only when its text changes.
  const std::u16string operator_text = operator_name(skin_.translate(u"NoService"));
  if (operator_text != operator_text_) {
    operator_text_ = operator_text;
    show_text(*operator_, operator_text_);
  }
  lock_buttons_.update();
  update_clock(true);
  // Only rows 0 and 1, the quick buttons and the favourites separator, are refreshed here; icon
  // rows follow refill_list.
  list_->refresh(0);
  list_->refresh(1);
  profile_ = get_sound_profile();
  show_profile();
  set_gauge(battery_, battery_level());
  set_gauge(signal_, signal_strength());
  // Each refresh restarts the timer, so refreshes repeat every refresh_seconds until
  // on_display_dark cancels it.
  refresh_timer_.start(refresh_seconds);
}

void MainScreen::show_profile() {
  auto* check_box = dynamic_cast<CheckBox*>(profiles_);
  // A negative profile, or one beyond the check box's states, leaves the box as it is.
  if (check_box && profile_ >= 0 && static_cast<uint32_t>(profile_) < check_box->state_count()) {
    check_box->set_state(static_cast<uint32_t>(profile_), false);
  }
}

void MainScreen::set_gauge(Node* gauge, double value) {
  auto* progress = dynamic_cast<Progress*>(gauge);
  if (!progress) return;
  const double before = progress->value();
  progress->set_value(value);
  // Compares the value read back before and after setting, so an unchanged level marks nothing for
  // redrawing.
  if (progress->value() != before) progress->mark_dirty_up();
}

void MainScreen::update_clock(bool force) {
  const DateTime now = DateTime::now();
  const SystemTime& t = now.local();
  // The texts change at most once a minute: made only then.
  const int64_t minute = ((int64_t{t.year} * 13 + t.month) * 32 + t.day) * 1440 + t.hour * 60 + t.minute;
  if (!force && minute == clock_minute_) return;
  clock_minute_ = minute;
  const std::u16string time = time_text(now, false);
  if (time != time_text_) {
    time_text_ = time;
    show_text(*time2_, time_text_);
  }
  // The lock panel's date and time are written only while it shows.
  if (locked_panel_->visible()) {
    show_text(*date_, locale_date_text(now, false));
    show_text(*time_, time_text_);
  }
}

void MainScreen::draw(RenderSurface& surface, Point offset) {
  Form::draw(surface, offset);
  // Start-up is measured to this line.
  if (!drawn_) {
    log() << tick_count() << " MainScreen first frame\n";
    // Runs once, on the first drawn frame.
    trim_timer_.start(kTrimSeconds);
  }
  drawn_ = true;
}

void MainScreen::life_cycle(double dt) {
  Form::life_cycle(dt);
  update_clock(false);
  keep_search_input();
  step_starting_marks(dt);
  uninstall_waiter_->finish_if_done();
  show_pending_notice();
  Button* held = held_icon_.get();
  if (!held) return;
  hold_time_ += dt;
  if (Progress* gauge = held_gauge_.get()) gauge->set_value(hold_time_ * 2);
  // The gauge fills at twice the hold time; 0.25 seconds in, it shows 0.5. Past hold_seconds the
  // hold ends, the press is reset and the application menu opens.
  if (hold_time_ <= hold_seconds) return;
  release_hold();
  held->reset_press();
  open_menu(u"AppMenu");
}

double MainScreen::own_quiet_time() const {
  // While an icon is held, the screen changes every frame. Otherwise it must wake by the next
  // minute for the clock: at 42.5 seconds it returns at most 17.5.
  if (held_icon_.get()) return kChangesEveryFrame;
  const SystemTime t = DateTime::now().local();
  const double to_next_minute = 60.0 - t.second - t.milliseconds / 1000.0;
  return std::min(Form::own_quiet_time(), to_next_minute);
}

void MainScreen::release_hold() {
  if (Progress* gauge = held_gauge_.get()) gauge->set_value(0);
  held_icon_ = {};
  held_gauge_ = {};
}

void MainScreen::on_timer(Timer* timer, int32_t) {
  if (timer == &refresh_timer_) {
    // Brings both the list and the status displays up to date; refresh then starts this timer
    // again.
    refill_list();
    refresh();
  } else if (timer == &lock_timer_) {
    watch_lock();
  } else if (timer == &trim_timer_) {
    // What only the start needed (the program scan's, the splash's and the
    // first frames' data) is freed by now.
    platform::release_free_memory();
  } else if (timer == &watch_timer_) {
    rescan_if_due();
    watch_starts();
    keep_watching();
  }
}

void MainScreen::rescan_if_due() {
  // A change that is pending but not yet due is looked at again by the watch timer.
  if (!catalogue_watch_->due()) return;
  log() << "programs changed: rescan\n";
  tasks_->scan_programs();
  refill_list();
}

// The watch timer runs only while there is something to look at again: a
// change waiting for its burst to end, or a start waiting for its window.
void MainScreen::keep_watching() {
  if (catalogue_watch_->pending() || !starts_.marked().empty()) {
    // A running timer is left as it is, so repeated calls do not start it again.
    if (!watch_timer_.is_running()) watch_timer_.start(kWatchSeconds);
  }
}

// As the refresh timer does, at once: the news may be an icon's badge.
void MainScreen::phone_state_changed() {
  refill_list();
  refresh();
}

// A later start from the log-in shortcut finds the launcher running: the
// session starts locked all the same.
void MainScreen::on_command_line(const std::u16string& text) {
  Application& application = Application::instance();
  application.use_direct_mode(application.client_info().orientation);
  application.bring_to_front();
  // Any other command line only brings the launcher forward.
  if (text == kAutorun) lock(true);
}

void MainScreen::on_resolution_changed() {
  Application& application = Application::instance();
  // A new resolution may change the orientation and the icons per row, so direct mode is set again
  // and the list rebuilt.
  application.use_direct_mode(application.client_info().orientation);
  size_list();
}

void MainScreen::on_suspend() { log() << "OnSuspend()\n"; }

void MainScreen::on_resume() {
  log() << "OnResume()\n";
  // After a resume the programs are scanned again before the list and the status are brought up to
  // date.
  tasks_->scan_programs();
  refill_list();
  refresh();
}

void MainScreen::on_display_dark(bool dark) {
  if (dark) {
    // Darkness stops only the refresh timer; lighting up refreshes at once, and refresh starts the
    // timer again.
    refresh_timer_.cancel();
    return;
  }
  refill_list();
  refresh();
}

// The clock, phone and power settings say so when the desktop has no panel
// for them, rather than doing nothing.
void MainScreen::run_applet(bool found, const std::u16string& id) {
  const std::u16string caption = skin_.translate(u"Settings");
  if (!found) {
    // A missing panel is reported as a failed start, and the control panel is not run.
    starts_.fail(StartKind::settings_panel, caption);
    return;
  }
  Application::instance().idle_until_input();
  starts_.run(StartKind::settings_panel, caption, [&] { return execute_file(kControlPanel, id); });
}

void MainScreen::run_builtin_applet(bool (Catalogue::*find)(std::u16string&) const) {
  std::u16string id;
  // Calls the given Catalogue finder on tasks_; it fills id and tells whether the panel exists.
  run_applet(((*tasks_).*find)(id), id);
}

void MainScreen::run_quick_program(int32_t button) {
  // Opening the messages or the calls is seeing them.
  if (button == 0) clear_unread_sms_count();
  if (button == 3) clear_missed_call_count();
  static constexpr const char16_t* kCaptions[] = {u"QuickMessages", u"QuickTasks", u"QuickMail", u"QuickCalls"};
  const QuickProgram program = quick_program(button);
  // kCaptions covers buttons 0 to 3; clamping gives any other number the nearest caption.
  const std::u16string caption = skin_.translate(kCaptions[std::clamp(button, 0, 3)]);
  starts_.run(StartKind::role, caption, [&] { return execute_file(program.file, program.parameters); });
  lock_buttons_.update();
  // Row 0 holds the quick buttons, whose counts may just have been cleared.
  list_->refresh(0);
}

void MainScreen::run_item(const CatalogueItem& item) {
  Application::instance().idle_until_input();
  // Programs here do not keep to one instance by themselves: a program that
  // has a window is brought to the front. One that starts is marked so on
  // its icon until its window shows.
  const StartKind kind = item.is_applet() ? StartKind::settings_panel : StartKind::program;
  starts_.run(
      kind, shown_name(item.name), [&] { return item.running() ? switch_to_task(item) : execute_file(item.path, item.arguments); },
      item.is_applet() ? u"" : item.path);
  keep_watching();
  refresh_rows();
}

void MainScreen::watch_starts() {
  if (starts_.marked().empty()) return;
  refill_list();  // the windows open now
  bool shown = false;
  // A marked path is unmarked once an item with that path runs among the favourites or
  // applications.
  for (const std::u16string& path : starts_.marked()) {
    for (const auto* list : {&tasks_->favorites_list(), &tasks_->applications_list()}) {
      const auto item = std::find_if(list->begin(), list->end(), [&](const CatalogueItem& i) { return i.path == path; });
      if (item == list->end() || !item->running()) continue;
      starts_.unmark(path);
      shown = true;
    }
  }
  if (shown) refresh_rows();
}

void MainScreen::refresh_rows() {
  std::vector<int32_t> shown;
  // The indices are collected before any refresh; rows with a negative index are left out.
  for (const auto& row : list_->rows())
    if (row->index() >= 0) shown.push_back(row->index());
  for (int32_t index : shown) list_->refresh(index);
}

// The dots of the starting marks light one after the other.
void MainScreen::step_starting_marks(double dt) {
  if (starts_.marked().empty()) return;
  starting_clock_ += dt;
  // Example: 0.65 seconds into the marks gives 0.65 / 0.3 = 2, dot 2; at 0.9 seconds it wraps to
  // dot 0.
  const int32_t lit = static_cast<int32_t>(starting_clock_ / kStartingDotSeconds) % 3;
  for (const auto& row : list_->rows())
    if (auto* icons = dynamic_cast<IconRow*>(row.get())) icons->light_starting(lit);
}

void MainScreen::on_state_click(CheckBox&, const ClickInfo&) { open_menu(u"ProfilesMenu"); }

// Rows that the list keeps in its top border (it fills the border from
// above) do not count, or a jump could never get past its own target.
int32_t MainScreen::first_shown_row() const {
  // Walks the rows down from the list's offset, adding their heights; the answer is the first row
  // with an index whose bottom passes the top border, else the row after the list's first.
  int32_t y = static_cast<int32_t>(std::floor(list_->offset()));
  for (const auto& row : list_->rows()) {
    const int32_t height = static_cast<int32_t>(row->animated_height());
    if (row->index() >= 0 && y + height > list_->scroll_border_min()) return row->index();
    y += height;
  }
  return list_->first() + 1;
}

// Example: at row 6 with sections of 2, 3 and 1 rows, the list goes up to the applications
// separator at row 4.
void MainScreen::list_up() { list_->scroll_to(list_up_target(sections_, first_shown_row())); }

void MainScreen::list_down() {
  // At or past the menu row there is no target and the list stays where it is.
  if (const std::optional<int32_t> target = list_down_target(sections_, first_shown_row())) list_->scroll_to(*target);
}

void MainScreen::open_menu(const std::u16string& key) { menu_->open(key, u"", true); }

void MainScreen::show_help() {
  log() << "show_help()\n";
  // A desktop program for HTML opens the page; otherwise the page is read and shown as text here.
  if (platform::default_application("text/html")) {
    starts_.run(StartKind::help, skin_.translate(u"Help"), [&] { return execute_file(help_page(), u""); });
    return;
  }
  log() << "No program opens HTML: the help is shown here\n";
  // A page that cannot be read here is reported as a failed help start.
  if (!show_help_here()) starts_.fail(StartKind::help, skin_.translate(u"Help"));
}

// The page name is a translated text, so each language can name its own page under the
// application's folder.
std::u16string MainScreen::help_page() const { return u"%app_path%/" + skin_.translate(u"Help_link"); }

bool MainScreen::show_help_here() {
  // No value when read_help_text could not read the page or found it too large; the caller then
  // reports a failure.
  const std::optional<std::u16string> text = read_help_text(help_page());
  if (!text) return false;
  if (!help_->show_text(*text)) Application::instance().message_box(*text);  // a skin without a help page
  return true;
}

void MainScreen::start_failed(const std::u16string& caption, const std::u16string& key) {
  // The desktop's program could not show the help: its text is shown here.
  if (key == start_failure_key(StartKind::help, std::nullopt) && !locked_ && show_help_here()) return;
  show_failure(caption, key);
}

const CatalogueItem* MainScreen::item_at(ListSection section, size_t index) const {
  const std::vector<CatalogueItem>* items = &tasks_->favorites_list();
  if (section == ListSection::applications) items = &tasks_->applications_list();
  if (section == ListSection::settings) items = &tasks_->settings_list();
  // Each section maps to one of the catalogue's three lists; an index past the end gives null,
  // which show_item takes as an empty slot.
  return index < items->size() ? &(*items)[index] : nullptr;
}
