/*
 * Runs the program's window in one of two modes. In the first, a direct display covers the screen
 * and frames render whenever the loop finds the queue empty. In window mode, a frame timer every
 * 40 ms advances the client, and a paint follows once the queue is empty. Editing a text field
 * forces window drawing until the field is released. run polls or waits on the display's queue
 * according to inactive_, idle_, dark_, direct_ and paint_pending_, and dispatch hands each event
 * to the client, the text overlay, the scheduler or the command-line queue. Command lines from
 * other threads queue under command_mutex_ and are taken on the user-interface thread after a
 * wake-up.
 */
#include "app/window_host.h"

#include <algorithm>
#include <cmath>

#include "app/client_area.h"
#include "app/framework_error.h"
#include "gfx/font_chars.h"
#include "platform/end_requests.h"
#include "platform/virtual_keys.h"
#include "base/log.h"
#include "platform/registry.h"
#include "base/stopwatch.h"

namespace {

constexpr char16_t kSettingsKey[] = u"HKEY_CURRENT_USER\\Software\\ORBA";
constexpr char16_t kSipPreference[] = u"SIPPreference";
constexpr uint32_t kFramePeriodMs = 40;
constexpr uint32_t kDirectIdleSleepMs = 10;  // between frames while anything moves
constexpr int32_t kCharLParam = 1;

// Checked before scheduler_ is built from the display, since that member initializer dereferences
// it; a null display throws instead.
platform::Display& checked(const std::unique_ptr<platform::Display>& display) {
  if (!display) throw FrameworkError(u"The window host needs a display", u"GameBase::GameBase()");
  return *display;
}

void log_step(const char* text) { log() << tick_count() << text; }

bool is_input(platform::EventType type) {
  using platform::EventType;
  switch (type) {
    case EventType::pointer_down:
    case EventType::pointer_up:
    case EventType::pointer_move:
    case EventType::key_down:
    case EventType::key_up:
    case EventType::text: return true;
    default: return false;
  }
}

}  // namespace

WindowHost::WindowHost(std::u16string name, HostClient& client, std::unique_ptr<platform::Display> display)
    : name_(std::move(name)),
      class_name_(u"SkinnerClass_" + name_),
      client_(client),
      display_(std::move(display)),
      scheduler_(checked(display_)) {
  // Only one host may exist at a time; instance() hands it to Timer and ThreadSignal when they are
  // built without a scheduler.
  if (instance_) throw FrameworkError(u"instance != 0", u"Application::Application");
  last_frame_tick_ = display_->now();
  // A missing setting reads as 0, so the input panel stays down when editing begins.
  if (!read_dword(kSettingsKey, kSipPreference, sip_preference_)) sip_preference_ = 0;
  instance_ = this;
  log_step(" GameBase 0\n");
  log_step(" GameBase 1\n");
  log_step(" GameBase 2\n");
  log_step(" GameBase 3\n");
  stored_ = display_->read_display_info();
  log_step(" GameBase 4\n");
  place_window();
  log_step(" GameBase 5\n");
  // The window-mode frame clock: each tick advances the client and asks for a paint, through
  // on_frame_timer.
  display_->set_timer(platform::TimerId::frame, kFramePeriodMs);
  // A request to end from outside ends the loop as the window's own quit does.
  platform::set_end_request_action([display = display_.get()] { display->post_quit(); });
}

WindowHost::~WindowHost() noexcept(false) {
  // The end-request action captures the display pointer, so it is removed before the display can
  // go away.
  platform::set_end_request_action(nullptr);
  display_->kill_timer(platform::TimerId::frame);
  instance_ = nullptr;
  overlay_.reset();
  {
    std::lock_guard lock(command_mutex_);
    command_lines_.clear();
  }
  close_direct();
}

WindowHost& WindowHost::instance() {
  if (!instance_) throw FrameworkError(u"No window host exists", u"GameBase::instance()");
  return *instance_;
}

bool WindowHost::is_smartphone() {
  // The platform type is read once and cached. The comparison ignores case for ASCII letters only,
  // so "SmartPhone" counts.
  if (!smartphone_) {
    std::u16string type = display_->platform_type();
    log() << "static_capability_is_smartphone=" << type << "\n";
    std::u16string lower = type;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; });
    smartphone_ = lower == u"smartphone";
  }
  return *smartphone_;
}

DisplayInfo WindowHost::client_info() {
  DisplayInfo info = stored_;
  // In direct mode with no field being edited, the client area is the whole direct display, with
  // its size and orientation. Otherwise window_client_info works it out from the stored display
  // info and the taskbar choice; the input panel is taken into account except on smartphones.
  if (!window_mode_ && !text_input_) {
    info.screen_width = info.client_width = direct_width_;
    info.screen_height = info.client_height = direct_height_;
    info.orientation = direct_orientation_;
    return info;
  }
  bool smartphone = is_smartphone();
  std::optional<platform::InputPanelState> panel;
  if (!smartphone) panel = display_->input_panel();
  return window_client_info(stored_, smartphone, show_taskbar_, panel);
}

void WindowHost::place_window() {
  DisplayInfo info = client_info();
  // Direct mode asks for the full screen from the origin; otherwise the window gets the client
  // rectangle.
  if (!window_mode_ && !text_input_) {
    display_->place_window({0, 0, info.screen_width, info.screen_height}, true);
  } else {
    display_->place_window({info.client_left, info.client_top, info.client_width, info.client_height}, false);
  }
}

void WindowHost::open_direct() {
  platform::DirectDisplayInfo info;
  // When opening fails, direct_ stays false, and width, height and orientation keep their old
  // values.
  if (!display_->open_direct(direct_orientation_, info)) return;
  direct_ = true;
  // A pending window paint is dropped, since direct frames take over the screen.
  paint_pending_ = false;
  direct_width_ = info.width;
  direct_height_ = info.height;
  direct_orientation_ = info.orientation;
}

void WindowHost::close_direct() {
  // Does nothing when no direct display is open, so every mode change may call it.
  if (!direct_) return;
  display_->close_direct();
  direct_ = false;
}

void WindowHost::capture_screen() {
  std::vector<uint16_t> pixels = display_->capture_screen(direct_width_, direct_height_);
  // The buffer is resized to width times height, with negative sizes counting as zero, so it
  // always matches the frame built on it; the row pitch is width times 2 bytes.
  pixels.resize(size_t(std::max(direct_width_, 0)) * size_t(std::max(direct_height_, 0)));
  platform::FrameBuffer picture{pixels.data(), direct_width_, direct_height_, direct_width_ * 2};
  client_.set_background_picture(picture);
}

void WindowHost::use_direct_mode(int32_t orientation) {
  // Nothing to do when direct mode with this orientation is already chosen.
  if (!window_mode_ && orientation == direct_orientation_) return;
  direct_orientation_ = orientation;
  window_mode_ = false;
  close_direct();
  // While a field is being edited, the mode is only recorded; set_text_input opens the direct
  // display when the field is released.
  if (text_input_) return;
  client_.set_dirty();
  open_direct();
  // With no form to show, the current screen becomes the client's background picture.
  if (direct_ && !client_.has_forms()) capture_screen();
  // Direct mode renders from the loop itself, so the window's frame timer is stopped.
  display_->kill_timer(platform::TimerId::frame);
  if (!grab_keys_) display_->grab_keyboard(false);
  place_window();
}

void WindowHost::use_window_mode(bool show_taskbar) {
  if (window_mode_ && show_taskbar_ == show_taskbar) return;
  window_mode_ = true;
  show_taskbar_ = show_taskbar;
  // As in use_direct_mode, while a field is being edited the choice is only recorded.
  if (text_input_) return;
  client_.set_dirty();
  close_direct();
  display_->set_timer(platform::TimerId::frame, kFramePeriodMs);
  place_window();
}

void WindowHost::grab_hardware_keys(bool on) {
  if (on == grab_keys_) return;
  grab_keys_ = on;
  if (direct_) display_->grab_keyboard(on);
}

void WindowHost::set_text_input(TextInputElement* element, bool create) {
  // Moving from one field to another, or releasing when no field is held, only records the
  // element; the mode, input panel and overlay are left as they are.
  if ((text_input_ && element && element != text_input_) || (!text_input_ && !element)) {
    text_input_ = element;
    return;
  }
  text_input_ = element;
  client_.set_dirty();
  if (element) {
    close_direct();
    display_->set_timer(platform::TimerId::frame, kFramePeriodMs);
  } else if (!window_mode_) {
    open_direct();
    display_->kill_timer(platform::TimerId::frame);
    if (!grab_keys_) display_->grab_keyboard(false);
  }
  place_window();
  if (element) {
    display_->set_text_input_rect(element->text_input_rect());
    // The input panel comes up only when it was up the last time a field was released.
    if (sip_preference_ == 1) display_->show_input_panel(true);
  } else {
    std::optional<platform::InputPanelState> panel = display_->input_panel();
    // Whether the panel is up at release is saved, and it decides the panel for the next field.
    sip_preference_ = panel && panel->up ? 1 : 0;
    write_dword(kSettingsKey, kSipPreference, sip_preference_);
    display_->show_input_panel(false);
  }
  // Without create, the overlay is left alone; with it, an overlay that already exists keeps its
  // text.
  if (!create) return;
  if (element) {
    if (!overlay_) overlay_.emplace(element->text_input_text(), element->text_input_multiline());
  } else {
    overlay_.reset();
  }
}

void WindowHost::move_text_input(TextInputElement* element) {
  if (element && element == text_input_) display_->set_text_input_rect(element->text_input_rect());
}

void WindowHost::resolution_changed() {
  DisplayInfo fresh = display_->read_display_info();
  // Only a change of size, orientation or dpi is reported to the client; the window is placed
  // again in every case.
  if (fresh.screen_width != stored_.screen_width || fresh.screen_height != stored_.screen_height ||
      fresh.orientation != stored_.orientation || fresh.dpi != stored_.dpi) {
    // The orientation change is reported while stored_ still holds the old values.
    if (fresh.orientation != stored_.orientation) client_.on_orientation_changed();
    stored_ = fresh;
    // The direct display covers the screen it was opened on: open it again
    // on the new one, or frames would keep the old size.
    if (direct_) {
      close_direct();
      open_direct();
      client_.set_dirty();
    }
    log() << "Application::ResolutionChanged 2\n";
    client_.on_resolution_changed();
  }
  place_window();
}

void WindowHost::bring_to_front() {
  idle_ = false;
  display_->bring_to_front();
}

void WindowHost::idle_until_input() {
  idle_ = true;
  // idle_frame_ lets run draw exactly one direct frame before it blocks on the queue.
  idle_frame_ = true;
  idle_timer_.start(idle_grace_seconds);
}

void WindowHost::end_idle_grace() {
  // Does nothing when input has already ended idling, or while the window is inactive; otherwise
  // the client redraws on the next frames.
  if (!idle_ || inactive_) return;
  idle_ = false;
  client_.set_dirty();
}

void WindowHost::post_command_line(const std::u16string& text) {
  {
    std::lock_guard lock(command_mutex_);
    // The marker sent for an empty command line becomes an empty string.
    command_lines_.push_back(text == u"%CommandLineEmpty%" ? std::u16string() : text);
  }
  // The wake-up makes the user-interface thread call on_command_line through dispatch.
  display_->post(platform::WakeKind::command_line);
}

void WindowHost::on_command_line() {
  std::u16string text;
  {
    std::lock_guard lock(command_mutex_);
    if (command_lines_.empty()) return;
    // One line is taken per wake-up, newest first; every post brings its own wake-up.
    text = std::move(command_lines_.back());
    command_lines_.pop_back();
  }
  client_.on_command_line(text);
}

void WindowHost::run() {
  platform::Event event;
  for (;;) {
    // The branches, in order: an idle launcher draws one frame, then waits. An active direct
    // display renders whenever the queue is empty and rests between frames. A pending window paint
    // waits for the queue to drain. Otherwise the loop blocks on the queue, with a time limit
    // while frames are paused.
    if (idle_ && idle_frame_ && !inactive_ && !dark_ && direct_) {
      // Input first; then the one frame of an idle launcher.
      if (!display_->poll(event)) {
        idle_frame_ = false;
        frame_step();
        continue;
      }
    } else if (!inactive_ && !idle_ && !dark_ && direct_) {
      if (!display_->poll(event)) {
        frame_step();
        // rest returns true when an event arrived during the quiet wait; false sends the loop
        // round for the next frame.
        if (!rest(event)) continue;
      }
    } else if (paint_pending_) {
      // A repaint waits until the queue is empty, as input comes first.
      if (!display_->poll(event)) {
        paint();
        continue;
      }
    } else if (!wait_for_event(event)) {
      continue;
    }
    // The quit event ends the loop without being dispatched.
    if (event.type == platform::EventType::quit) return;
    dispatch(event);
  }
}

double WindowHost::take_frame_time() {
  uint32_t now = display_->now();
  last_frame_ms_ = now - last_frame_tick_;
  last_frame_tick_ = now;
  // Frame time in seconds is clamped to 1–100 ms: a 250 ms gap gives 0.1, and a 0 ms gap gives
  // 0.001.
  return std::clamp(last_frame_ms_ * 0.001, 0.001, 0.1);
}

uint32_t WindowHost::quiet_ms() {
  // While the pointer is captured, the client never gets a quiet wait.
  if (captured_) return 0;
  const double seconds = client_.quiet_time();
  // The negated comparison sends NaN to 0 as well as zero and negative times.
  if (!(seconds > 0)) return 0;
  // A time longer than kWaitForever can express becomes an endless wait; other times round up, so
  // 0.0101 s gives 11 ms.
  if (seconds >= platform::kWaitForever / 1000.0) return platform::kWaitForever;
  return uint32_t(std::ceil(seconds * 1000));
}

bool WindowHost::rest(platform::Event& event) {
  const uint32_t quiet = quiet_ms();
  // With no quiet time, the client gets a slice of work and the loop sleeps out the rest of 10 ms:
  // 3 ms of work is followed by 7 ms of sleep.
  if (quiet == 0) {
    const uint32_t started = display_->now();
    client_.work_while_resting();
    const uint32_t spent = display_->now() - started;
    if (spent < kDirectIdleSleepMs) display_->sleep(kDirectIdleSleepMs - spent);
    return false;
  }
  const bool taken = display_->wait_up_to(event, quiet);
  // Time spent resting is not frame time: the next frame is as long as the
  // last one was, as if the loop had kept turning.
  const uint32_t now = display_->now();
  // Example: the last frame took 40 ms and the rest lasted 500 ms. last_frame_tick_ moves to now
  // minus 40, so the next frame time is about 40 ms, not 540.
  if (now - last_frame_tick_ > last_frame_ms_) last_frame_tick_ = now - last_frame_ms_;
  return taken;
}

bool WindowHost::wait_for_event(platform::Event& event) {
  // Without a finite pause, the loop blocks until any event comes.
  if (!frames_paused_ || pause_end_ == platform::kWaitForever) {
    display_->wait(event);
    return true;
  }
  // A signed difference, so a pause end that has already passed gives left ≤ 0 and frames resume
  // at once.
  const int32_t left = int32_t(pause_end_ - display_->now());
  if (left > 0 && display_->wait_up_to(event, uint32_t(left))) return true;
  // Returning false sends run round again, now with frames running.
  resume_frames();
  return false;
}

void WindowHost::pause_frames(uint32_t milliseconds) {
  display_->kill_timer(platform::TimerId::frame);
  frames_paused_ = true;
  // kWaitForever pauses until an event resumes frames; any other value sets an end time on the
  // display clock.
  pause_end_ = milliseconds == platform::kWaitForever ? milliseconds : display_->now() + milliseconds;
}

void WindowHost::resume_frames() {
  if (!frames_paused_) return;
  frames_paused_ = false;
  // The timer restarts only where window frames are drawn; in direct mode, or when direct mode is
  // chosen and no field is being edited, only the flag is cleared.
  if (direct_ || (!window_mode_ && !text_input_)) return;
  display_->set_timer(platform::TimerId::frame, kFramePeriodMs);
  // The frame clock restarts now, so the pause does not count as frame time.
  last_frame_tick_ = display_->now();
}

void WindowHost::frame_step() {
  client_.life_cycle(take_frame_time());
  platform::FrameBuffer frame;
  // Rendering happens only when the client wants a redraw and a direct frame can be begun;
  // otherwise only life_cycle ran.
  if (client_.needs_redraw(true) && direct_ && display_->begin_frame(direct_width_, direct_height_, frame)) {
    client_.render(frame);
    display_->end_frame();
  }
}

void WindowHost::on_frame_timer() {
  // A tick that comes while no window frame is drawn stops the timer until the next dispatched
  // event resumes frames.
  if (inactive_ || idle_ || dark_ || direct_) {
    pause_frames(platform::kWaitForever);
    return;
  }
  client_.life_cycle(take_frame_time());
  paint_pending_ = true;
}

// Window mode draws every tick, dirty or not, while anything changes.
void WindowHost::paint() {
  paint_pending_ = false;
  // Direct mode and a dark display draw nothing here.
  if (direct_ || dark_) return;
  DisplayInfo info = client_info();
  platform::FrameBuffer frame;
  if (!display_->begin_frame(info.client_width, info.client_height, frame)) return;
  client_.render(frame);
  display_->end_frame();
  // A client with quiet time pauses the frame timer for that long; zero keeps the timer running.
  if (const uint32_t quiet = quiet_ms()) pause_frames(quiet);
}

void WindowHost::dispatch(const platform::Event& event) {
  using platform::EventType;
  // Whatever happens may change the screen; input means someone looks at it.
  resume_frames();
  // Any input lights a dark display.
  if (is_input(event.type)) set_display_dark(false);
  switch (event.type) {
    case EventType::quit: display_->post_quit(); break;
    case EventType::close_requested:
      // A close request ends the loop only when the client agrees.
      if (client_.can_close()) display_->post_quit();
      break;
    case EventType::activated: on_activate(true, event.time); break;
    case EventType::deactivated: on_activate(false, event.time); break;
    case EventType::exposed:
      if (direct_) {
        client_.set_dirty();
      } else {
        paint_pending_ = true;
      }
      break;
    case EventType::display_changed: resolution_changed(); break;
    case EventType::pointer_down: on_pointer_down(event); break;
    case EventType::pointer_up: on_pointer_up(event); break;
    case EventType::pointer_move:
      idle_ = false;
      client_.on_pointer_move(PointerEvent{event.x, event.y, event.time, 0, 0});
      break;
    case EventType::key_down:
    case EventType::key_up: on_key(event); break;
    case EventType::text: on_text(event); break;
    case EventType::timer:
      if (event.timer == platform::TimerId::frame) {
        on_frame_timer();
      } else {
        // Other timer ticks belong to the active-object scheduler, which finds its due objects.
        scheduler_.reschedule();
      }
      break;
    case EventType::wake:
      if (event.wake == platform::WakeKind::actives) {
        scheduler_.process_actives();
      } else {
        // Any other wake-up kind is taken as a command-line hand-over.
        on_command_line();
      }
      break;
  }
}

void WindowHost::set_display_dark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  log() << tick_count() << (dark ? " Display dark\n" : " Display lit\n");
  // Lighting marks the client dirty, so the first lit frame is drawn afresh.
  if (!dark) client_.set_dirty();
  client_.on_display_dark(dark);
}

void WindowHost::on_activate(bool active, uint32_t time) {
  if (active) {
    // Activation places the window again and ends idling before the client resumes.
    place_window();
    inactive_ = false;
    idle_ = false;
    client_.on_resume();
  } else {
    // Another window taking the focus takes the pointer capture with it.
    release_capture(time);
    inactive_ = true;
    client_.on_suspend();
  }
}

void WindowHost::on_pointer_down(const platform::Event& event) {
  // The release point is reset, so a capture that ends without a pointer-up reports a cancel.
  last_up_x_ = last_up_y_ = kNoReleasePoint;
  display_->capture_pointer(true);
  captured_ = true;
  idle_ = false;
  client_.on_pointer_button(PointerEvent{event.x, event.y, event.time, 1, 0});
}

// The release itself is reported when the capture ends.
void WindowHost::on_pointer_up(const platform::Event& event) {
  last_up_x_ = event.x;
  last_up_y_ = event.y;
  release_capture(event.time);
}

void WindowHost::release_capture(uint32_t time) {
  if (!captured_) return;
  captured_ = false;
  display_->capture_pointer(false);
  idle_ = false;
  // Cancelled when no pointer-up was seen since the press, as when deactivation ends the capture;
  // the reported point is then kNoReleasePoint.
  bool cancelled = last_up_x_ == kNoReleasePoint && last_up_y_ == kNoReleasePoint;
  client_.on_pointer_button(PointerEvent{last_up_x_, last_up_y_, time, 0, uint8_t(cancelled ? 1 : 0)});
}

void WindowHost::on_key(const platform::Event& event) {
  // The soft keys are passed on by the menu bar as hot keys.
  if (event.virtual_key == vk::f1 || event.virtual_key == vk::f2) {
    on_hot_key(event);
    return;
  }
  if (overlay_) {
    on_overlay_key(event);
    return;
  }
  idle_ = false;
  bool down = event.type == platform::EventType::key_down;
  KeyEvent key = down ? make_key_down(event.virtual_key, event.repeat) : make_key_up(event.virtual_key);
  int32_t l_param = down ? key_down_lparam(event.repeat) : key_up_lparam();
  log() << key_log_line(down ? "WM_KEYDOWN" : "WM_KEYUP", event.virtual_key, key.key, l_param, tick_count());
  // The listener sees each key first; the client's own on_key runs only when the listener does not
  // take it.
  if (!client_.listener_on_key(key)) client_.on_key(key);
}

// Hot keys go to the top form directly; the listener is not asked.
void WindowHost::on_hot_key(const platform::Event& event) {
  idle_ = false;
  bool up = event.type == platform::EventType::key_up;
  KeyEvent key = make_hot_key(event.virtual_key, up);
  log() << key_log_line("WM_HOTKEY", event.virtual_key, key.key, hot_key_lparam(event.virtual_key, up), tick_count());
  client_.on_key(key);
}

// While the overlay has the focus it takes the keys, as a focused native
// entry would; the field gets the whole text after each change.
void WindowHost::on_overlay_key(const platform::Event& event) {
  // Key-ups are ignored; after a change, the field gets the overlay's whole text.
  if (event.type != platform::EventType::key_down) return;
  bool changed = false;
  overlay_->key(event.virtual_key, changed);
  if (changed && text_input_) text_input_->set_text_input_text(overlay_->text());
}

void WindowHost::on_text(const platform::Event& event) {
  if (overlay_) {
    if (overlay_->insert(event.text) && text_input_) text_input_->set_text_input_text(overlay_->text());
    return;
  }
  const std::u16string& text = event.text;
  for (size_t i = 0; i < text.size();) {
    // A character outside the basic plane travels as its surrogate pair.
    const size_t length = code_point_at(text, i).units;
    std::u16string character = text.substr(i, length);
    i += length;
    log() << char_log_line(character, kCharLParam, tick_count());
    // Control characters below 32 are logged but not passed to the client.
    if (character[0] >= 32) client_.on_char(character);
  }
}
