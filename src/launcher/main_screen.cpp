#include "launcher/main_screen.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "device/battery.h"
#include "device/date_time.h"
#include "device/sound_profile.h"
#include "device/state_monitors.h"
#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "launcher/element_text.h"
#include "launcher/language_reload_form.h"
#include "launcher/uninstall_waiter.h"
#include "catalogue/launch.h"
#include "base/log.h"
#include "base/stopwatch.h"
#include "skin/skin_errors.h"

namespace {

constexpr char16_t kControlPanel[] = u"%windows%/ctlpnl.exe";

}  // namespace

CatalogueFiles launcher_catalogue(const Properties& skin) {
  CatalogueFiles files;
  if (skin.high_density()) files.icon_size = 2 * kDefaultIconSize;
  return files;
}

MainScreen::MainScreen(Properties& skin, CatalogueFiles catalogue)
    : ReloadListener(skin),
      skin_(skin),
      about_(std::make_unique<AboutScreen>(skin)),
      menu_(std::make_unique<MenuPanel>(Application::instance(), 0, skin, *this, u"Menu", u"MenuElement")),
      tasks_(std::make_unique<Catalogue>(std::move(catalogue))),
      close_waiter_(std::make_unique<CloseWaiter>(skin, *this)),
      uninstall_waiter_(std::make_unique<UninstallWaiter>(skin, *this)),
      reload_form_(std::make_unique<LanguageReloadForm>(skin)),
      refresh_timer_(this),
      lock_timer_(this) {
  reload_skin(skin);
  // The screen starts locked: its keys are taken from the start, not only
  // after a later lock.
  Application::instance().grab_hardware_keys(locked_);
}

MainScreen::~MainScreen() {
  lock_timer_.cancel();
  refresh_timer_.cancel();
  if (Application::exists()) {
    Application& application = Application::instance();
    if (application.listener() == this) application.set_listener(nullptr);
    application.remove_form(*this);
  }
}

void MainScreen::reload_skin(Properties& skin) {
  if (!load_from_skin(skin, u"Main")) throw skin::NodeNotFoundInSkin(u"Main");
  held_icon_ = {};
  held_gauge_ = {};
  operator_text_.clear();
  time_text_.clear();
  clock_minute_ = -1;
  bind_elements();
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
  if (auto* check_box = dynamic_cast<CheckBox*>(profiles_)) check_box->set_listener(this);
  battery_ = bind(u"battery");
  signal_ = bind(u"signal_strength");
  battery_button_ = on_tap(bind(u"btnBattery"), [this] { run_builtin_applet(&Catalogue::find_power_applet); });
  locked_panel_ = bind(u"locked");
  lock_button_ = bind(u"btnLock");
  if (auto* knob = dynamic_cast<UnlockButton*>(lock_button_)) knob->set_unlock_listener(this);
  unlocked_panel_ = bind(u"unlocked");
  locking_ = bind(u"locking");
  top_buttons_ = bind(u"top_buttons");
  date_ = &locking_->child(u"date");
  time_ = &locking_->child(u"time");
}

void MainScreen::apply_lock_state() {
  locked_panel_->set_enabled(false);
  top_buttons_->set_enabled(!locked_);
  unlocked_panel_->set_visible(!locked_);
  locked_panel_->set_visible(locked_);
  locking_->set_visible(locked_);
}

ListSections MainScreen::current_sections() const {
  ListSections sections;
  sections[ListSection::favorites] = rows_for(tasks_->favorites_list().size(), per_row_);
  sections[ListSection::applications] = rows_for(tasks_->applications_list().size(), per_row_);
  sections[ListSection::settings] = rows_for(tasks_->settings_list().size(), per_row_);
  return sections;
}

void MainScreen::size_list() {
  per_row_ = items_per_row(Application::instance().client_info().client_width, skin_.high_density());
  sections_ = current_sections();
  list_->reset(sections_.row_count());
}

void MainScreen::refill_list() {
  tasks_->fill_favorites_and_applications();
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
  const std::u16string operator_text = operator_name(skin_.translate(u"NoService"));
  if (operator_text != operator_text_) {
    operator_text_ = operator_text;
    show_text(*operator_, operator_text_);
  }
  lock_buttons_.update();
  update_clock(true);
  list_->refresh(0);
  list_->refresh(1);
  profile_ = get_sound_profile();
  show_profile();
  set_gauge(battery_, battery_level());
  set_gauge(signal_, signal_strength());
  refresh_timer_.start(refresh_seconds);
}

void MainScreen::show_profile() {
  auto* check_box = dynamic_cast<CheckBox*>(profiles_);
  if (check_box && profile_ >= 0 && static_cast<uint32_t>(profile_) < check_box->state_count()) {
    check_box->set_state(static_cast<uint32_t>(profile_), false);
  }
}

void MainScreen::set_gauge(Node* gauge, double value) {
  auto* progress = dynamic_cast<Progress*>(gauge);
  if (!progress) return;
  const double before = progress->value();
  progress->set_value(value);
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
  if (locked_panel_->visible()) {
    show_text(*date_, locale_date_text(now, false));
    show_text(*time_, time_text_);
  }
}

void MainScreen::draw(RenderSurface& surface, Point offset) {
  Form::draw(surface, offset);
  // Start-up is measured to this line.
  if (!drawn_) log() << tick_count() << " MainScreen first frame\n";
  drawn_ = true;
}

void MainScreen::life_cycle(double dt) {
  Form::life_cycle(dt);
  update_clock(false);
  Button* held = held_icon_.get();
  if (!held) return;
  hold_time_ += dt;
  if (Progress* gauge = held_gauge_.get()) gauge->set_value(hold_time_ * 2);
  if (hold_time_ <= hold_seconds) return;
  release_hold();
  held->reset_press();
  open_menu(u"AppMenu");
}

double MainScreen::own_quiet_time() const {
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
    refill_list();
    refresh();
  } else if (timer == &lock_timer_) {
    watch_lock();
  }
}

void MainScreen::on_command_line(const std::u16string&) {
  Application& application = Application::instance();
  application.use_direct_mode(application.client_info().orientation);
  application.bring_to_front();
}

void MainScreen::on_resolution_changed() {
  Application& application = Application::instance();
  application.use_direct_mode(application.client_info().orientation);
  size_list();
}

void MainScreen::on_suspend() { log() << "OnSuspend()\n"; }

void MainScreen::on_resume() {
  log() << "OnResume()\n";
  tasks_->scan_programs();
  refill_list();
  refresh();
}

void MainScreen::on_display_dark(bool dark) {
  if (dark) {
    refresh_timer_.cancel();
    return;
  }
  refill_list();
  refresh();
}

void MainScreen::run_applet(bool found, const std::u16string& id) {
  if (!found) return;
  Application::instance().idle_until_input();
  execute_file(kControlPanel, id);
}

void MainScreen::run_builtin_applet(bool (Catalogue::*find)(std::u16string&) const) {
  std::u16string id;
  run_applet(((*tasks_).*find)(id), id);
}

void MainScreen::run_quick_program(int32_t button) {
  const QuickProgram program = quick_program(button);
  execute_file(program.file, program.parameters);
}

void MainScreen::on_state_click(CheckBox&, const ClickInfo&) { open_menu(u"ProfilesMenu"); }

// Rows that the list keeps in its top border (it fills the border from
// above) do not count, or a jump could never get past its own target.
int32_t MainScreen::first_shown_row() const {
  int32_t y = static_cast<int32_t>(std::floor(list_->offset()));
  for (const auto& row : list_->rows()) {
    const int32_t height = static_cast<int32_t>(row->animated_height());
    if (row->index() >= 0 && y + height > list_->scroll_border_min()) return row->index();
    y += height;
  }
  return list_->first() + 1;
}

void MainScreen::list_up() { list_->scroll_to(list_up_target(sections_, first_shown_row())); }

void MainScreen::list_down() {
  if (const std::optional<int32_t> target = list_down_target(sections_, first_shown_row())) list_->scroll_to(*target);
}

void MainScreen::open_menu(const std::u16string& key) { menu_->open(key, u"", true); }

void MainScreen::show_help() {
  log() << "show_help()\n";
  execute_file(u"%app_path%/" + skin_.translate(u"Help_link"), u"");
}

const CatalogueItem* MainScreen::item_at(ListSection section, size_t index) const {
  const std::vector<CatalogueItem>* items = &tasks_->favorites_list();
  if (section == ListSection::applications) items = &tasks_->applications_list();
  if (section == ListSection::settings) items = &tasks_->settings_list();
  return index < items->size() ? &(*items)[index] : nullptr;
}
