#include "platform/linux/sdl/sdl_display.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/log.h"
#include "platform/linux/sdl/screen_capture.h"
#include "platform/linux/sdl/screen_density.h"
#include "platform/linux/sdl/sdl_keys.h"
#include "platform/linux/x11/x11_error_handler.h"
#include "platform/linux/x11/x11_keyboard_guard.h"
#include "base/utf.h"
#include "platform/linux/sdl/video_driver.h"
#include "platform/linux/sdl/window_surface_presenter.h"
#include "platform/linux/wayland/shm_presenter.h"
#include "platform/window_list.h"

namespace platform {

std::unique_ptr<Display> open_display(const DisplayOptions& options) { return sdl::SdlDisplay::open(options); }

}  // namespace platform

namespace platform::sdl {

namespace {

// The one open display.
std::atomic<SdlDisplay*> open_instance{nullptr};

constexpr Uint32 kActivesOffset = 0;
constexpr Uint32 kCommandLineOffset = 1;
constexpr int kEventTypes = 2;
// How long a wait without a native blocking wait sleeps between looks at the
// input devices: short enough for input, long enough to cost next to nothing.
constexpr uint32_t kInputPollPeriodMs = 8;

Uint32 wake_offset(WakeKind kind) { return kind == WakeKind::actives ? kActivesOffset : kCommandLineOffset; }

size_t timer_index(TimerId id) { return static_cast<size_t>(id); }

// The app id SDL gives our Wayland window: its override variables, else the
// executable's file name.
std::string own_app_id() {
  for (const char* name : {"SDL_VIDEO_WAYLAND_WMCLASS", "SDL_VIDEO_X11_WMCLASS"}) {
    if (const char* value = std::getenv(name)) return value;
  }
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
}

bool init_video() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A home screen stays where it is while the programs it starts have the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Frames are one 16-bit texture copied to the window: the software renderer
  // does that as fast as a GPU path and spares the launcher the tens of
  // megabytes a GL stack maps in. The environment may still ask for another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const VideoEnvironment environment = video_environment();
  if (environment.wayland)
    log() << "SdlDisplay: the Wayland compositor offers " << environment.wayland->describe() << "\n";
  const VideoChoice choice = choose_video_driver(environment);
  if (!choice.refusal.empty()) {
    std::fprintf(stderr, "vantoro: %s\n", choice.refusal.c_str());
    log() << "SdlDisplay: " << choice.refusal << "\n";
    return false;
  }
  if (!choice.note.empty()) log() << "SdlDisplay: " << choice.note << "\n";
  if (choice.drivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  else SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.drivers.c_str(), SDL_HINT_OVERRIDE);
  // Before SDL's X11 driver starts: it keeps the handler it finds and puts it
  // back when it closes its connections, which is when late errors arrive.
  install_x11_error_handler();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  std::string error = SDL_GetError();
  // No display at all: run headless unless a driver was asked for.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  std::fprintf(stderr, "vantoro: no video driver works: %s\n", error.c_str());
  log() << "SdlDisplay: SDL_Init failed: " << error << "\n";
  return false;
}

}  // namespace

SdlDisplay::SdlDisplay(const DisplayOptions& options) : options_(options) {}

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayOptions& options) {
  if (open_instance.load()) {
    log() << "SdlDisplay: a display is open already\n";
    return nullptr;
  }
  if (!init_video()) return nullptr;
  std::unique_ptr<SdlDisplay> display(new SdlDisplay(options));
  if (!display->create()) return nullptr;
  open_instance = display.get();
  return display;
}

bool SdlDisplay::create() {
  first_event_ = SDL_RegisterEvents(kEventTypes);
  if (first_event_ == Uint32(-1)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  wayland_ = driver && std::strcmp(driver, "wayland") == 0;
  // On a console the program is the only thing on the screen.
  if (driver && std::strcmp(driver, "kmsdrm") == 0) options_.full_screen = true;
  read_output();
  DisplayInfo screen = read_display_info();
  // Frames keep the screen's own pixels where the compositor scales windows.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;  // shown with the first frame
  if (options_.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const std::string title = to_utf8(options_.title);
  if (wayland_) {
    // Its frames reach the compositor in shared memory; without that, the
    // window is made again for SDL's renderer, which presents through GL.
    window_ = create_surface_window(title.c_str(), screen.screen_width, screen.screen_height, flags);
    if (window_ && !start_presenter()) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (!window_) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.screen_width,
                               screen.screen_height, flags);
  }
  const bool presents = window_ && (presenter_ || (wayland_ && start_presenter()) ||
                                    start_surface_presenter(driver) || start_renderer());
  if (!presents) {
    std::fprintf(stderr, "vantoro: cannot open the window: %s\n", SDL_GetError());
    log() << "SdlDisplay: no window or renderer: " << SDL_GetError() << "\n";
    return false;
  }
  native_wait_ = wayland_ || (driver && std::strcmp(driver, "x11") == 0);
  looks_for_input_ = !native_wait_ && !headless();
  if (!native_wait_) {
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) {
      log() << "SdlDisplay: eventfd failed: " << std::strerror(errno) << "\n";
      looks_for_input_ = true;  // waits then look at the queue every few milliseconds
    }
  }
  place_window(Rect{0, 0, screen.screen_width, screen.screen_height}, true);
  // SDL starts with text input on; it stays off until a field is edited, so
  // that an on-screen keyboard does not stay up over the launcher.
  SDL_StopTextInput();
  return true;
}

bool SdlDisplay::start_surface_presenter(const char* driver) {
  const bool surface_driver = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                                         std::strcmp(driver, "dummy") == 0);
  if (surface_driver) surface_presenter_ = WindowSurfacePresenter::start(window_, driver_shows_frames(driver));
  return surface_presenter_ != nullptr;
}

bool SdlDisplay::start_renderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ && canvas_width_ > 0) SDL_RenderSetLogicalSize(renderer_, canvas_width_, canvas_height_);
  return renderer_ != nullptr;
}

void SdlDisplay::set_canvas(int32_t width, int32_t height) {
  canvas_width_ = width;
  canvas_height_ = height;
  if (renderer_) SDL_RenderSetLogicalSize(renderer_, width, height);
}

SdlDisplay::~SdlDisplay() {
  keyboard_guard_.reset();
  presenter_.reset();
  surface_presenter_.reset();
  if (open_instance.load() == this) open_instance = nullptr;
  if (wake_fd_ >= 0) close(wake_fd_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplay::headless() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

uint32_t SdlDisplay::now() { return SDL_GetTicks(); }

void SdlDisplay::post(WakeKind kind) {
  SDL_Event event{};
  event.type = first_event_ + wake_offset(kind);
  if (SDL_PushEvent(&event) <= 0) log() << "SdlDisplay: wake-up lost: " << SDL_GetError() << "\n";
  wake_waiter();
}

void SdlDisplay::wake_waiter() {
  if (wake_fd_ < 0) return;
  const uint64_t one = 1;
  // A full counter already wakes the waiter.
  [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof one);
}

void SdlDisplay::post_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  wake_waiter();
}

bool SdlDisplay::wait_for(WakeKind kind) {
  Uint32 type = first_event_ + wake_offset(kind);
  SDL_Event event;
  for (;;) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) > 0) return true;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return false;
    SDL_Delay(1);
  }
}

void SdlDisplay::set_timer(TimerId id, uint32_t milliseconds) {
  TimerSlot& slot = timers_[timer_index(id)];
  slot.running = true;
  slot.interval = std::max<uint32_t>(milliseconds, 1);
  slot.due = now() + slot.interval;
}

void SdlDisplay::kill_timer(TimerId id) { timers_[timer_index(id)].running = false; }

uint32_t SdlDisplay::until_next_timer() const {
  const uint32_t time = SDL_GetTicks();
  uint32_t soonest = kWaitForever;
  for (const TimerSlot& slot : timers_) {
    if (slot.running) soonest = std::min<uint32_t>(soonest, uint32_t(std::max<int32_t>(0, int32_t(slot.due - time))));
  }
  return soonest;
}

// At most one tick of a timer is due however late the loop is; the next one
// keeps the timer's rhythm.
bool SdlDisplay::take_due_timer(Event& out) {
  const uint32_t time = now();
  TimerSlot* due = nullptr;
  for (TimerSlot& slot : timers_) {
    if (slot.running && int32_t(time - slot.due) >= 0 && (!due || int32_t(slot.due - due->due) < 0)) due = &slot;
  }
  if (!due) return false;
  due->due += due->interval;
  if (int32_t(time - due->due) >= 0) due->due = time + due->interval;
  out = Event{};
  out.type = EventType::timer;
  out.time = time;
  out.timer = static_cast<TimerId>(due - timers_.data());
  return true;
}

// Timer ticks come after the queued events, as the lowest-priority messages do.
bool SdlDisplay::poll(Event& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (translate(sdl, event)) return true;
  }
  return take_due_timer(event);
}

void SdlDisplay::wait(Event& event) { wait_up_to(event, kWaitForever); }

bool SdlDisplay::wait_up_to(Event& event, uint32_t milliseconds) {
  const uint32_t start = now();
  for (;;) {
    if (poll(event)) return true;
    const uint32_t waited = now() - start;
    if (milliseconds != kWaitForever && waited >= milliseconds) return false;
    const uint32_t left = milliseconds == kWaitForever ? kWaitForever : milliseconds - waited;
    if (block(std::min(left, until_next_timer()), event)) return true;
  }
}

bool SdlDisplay::block(uint32_t milliseconds, Event& event) {
  if (native_wait_) {
    SDL_Event sdl;
    const int timeout = milliseconds >= uint32_t(INT32_MAX) ? -1 : int(milliseconds);
    if (SDL_WaitEventTimeout(&sdl, timeout) == 1) return translate(sdl, event);
    if (timeout < 0) {
      // A wait without limit that returns empty failed: do not spin.
      log() << "SdlDisplay: SDL_WaitEventTimeout failed: " << SDL_GetError() << "\n";
      SDL_Delay(10);
    }
    return false;
  }
  if (looks_for_input_) milliseconds = std::min(milliseconds, kInputPollPeriodMs);
  if (wake_fd_ < 0) {
    SDL_Delay(milliseconds);
    return false;
  }
  pollfd wake{wake_fd_, POLLIN, 0};
  const int timeout = milliseconds >= uint32_t(INT32_MAX) ? -1 : int(milliseconds);
  if (::poll(&wake, 1, timeout) > 0) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t taken = read(wake_fd_, &count, sizeof count);
  }
  return false;
}

void SdlDisplay::sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

bool SdlDisplay::translate(const SDL_Event& sdl, Event& out) {
  out = Event{};
  out.time = sdl.common.timestamp;
  switch (sdl.type) {
    case SDL_QUIT: out.type = EventType::quit; return true;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::activated; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::deactivated; return true;
        case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::exposed; return true;
        case SDL_WINDOWEVENT_CLOSE: out.type = EventType::close_requested; return true;
        // A rotated or resized screen reaches a full-screen window as a new size.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          read_output();
          out.type = EventType::display_changed;
          return true;
        default: return false;
      }
    case SDL_DISPLAYEVENT:
      read_output();
      out.type = EventType::display_changed;
      return true;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device.
      texture_ = nullptr;
      texture_width_ = texture_height_ = 0;
      out.type = EventType::exposed;
      return true;
    case SDL_RENDER_TARGETS_RESET: out.type = EventType::exposed; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (sdl.button.button != SDL_BUTTON_LEFT) return false;
      out.type = sdl.type == SDL_MOUSEBUTTONDOWN ? EventType::pointer_down : EventType::pointer_up;
      set_pointer(out, sdl.button.x, sdl.button.y);
      return true;
    case SDL_MOUSEMOTION:
      out.type = EventType::pointer_move;
      set_pointer(out, sdl.motion.x, sdl.motion.y);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = sdl.type == SDL_KEYDOWN ? EventType::key_down : EventType::key_up;
      out.virtual_key = virtual_key(sdl.key.keysym.sym);
      out.repeat = sdl.key.repeat != 0;
      return true;
    case SDL_SYSWMEVENT:
      if (keyboard_guard_ && sdl.syswm.msg && sdl.syswm.msg->subsystem == SDL_SYSWM_X11)
        keyboard_guard_->handle(sdl.syswm.msg->msg.x11.event);
      return false;
    case SDL_TEXTINPUT:
      out.type = EventType::text;
      out.text = from_utf8(sdl.text.text);
      return !out.text.empty();
    default: break;
  }
  if (sdl.type == first_event_ + kActivesOffset || sdl.type == first_event_ + kCommandLineOffset) {
    out.type = EventType::wake;
    out.wake = sdl.type == first_event_ + kActivesOffset ? WakeKind::actives : WakeKind::command_line;
    return true;
  }
  return false;
}

// SDL's renderer gives pointer positions on its logical size already; with
// our presenters the canvas is mapped here.
void SdlDisplay::set_pointer(Event& out, int32_t x, int32_t y) const {
  if (presenter_ || surface_presenter_) to_canvas(x, y);
  out.x = x - origin_x_;
  out.y = y - origin_y_;
}

void SdlDisplay::read_output() {
  if (wayland_) output_ = wayland::read_output();
}

DisplayInfo SdlDisplay::read_display_info() {
  if (!options_.full_screen) {
    return DisplayInfo{options_.width, options_.height, 0, 0, options_.width, options_.height, 0, options_.dpi};
  }
  int32_t width = options_.width;
  int32_t height = options_.height;
  int32_t orientation = 0;
  int32_t scale = 1;
  float physical_dpi = 0;
  if (output_) {
    width = output_->width();
    height = output_->height();
    orientation = output_->orientation();
    scale = output_->scale;
    physical_dpi = float(output_->physical_dpi());
  } else {
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (index < 0) index = 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    }
    if (SDL_GetDisplayDPI(index, nullptr, nullptr, &physical_dpi) != 0) physical_dpi = 0;
  }
  const int32_t dpi = screen_dpi(options_.dpi_given ? options_.dpi : 0, scale, physical_dpi);
  DisplayInfo screen{width, height, 0, 0, width, height, orientation, dpi};
  if (screen != logged_screen_) {
    log() << "SdlDisplay: screen " << width << "x" << height << ", orientation " << orientation << ", scale " << scale
          << ", physical " << int32_t(physical_dpi) << " dpi" << (options_.dpi_given ? ", --dpi " : ": ") << dpi
          << " dpi\n";
    logged_screen_ = screen;
  }
  return screen;
}

void SdlDisplay::place_window(const Rect& rect, bool full_screen) {
  DisplayInfo screen = read_display_info();
  if (options_.full_screen && !full_screen) {
    // A normal window on the client rectangle; SDL scales pointer positions
    // to it should the window manager choose another size.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, rect.width, rect.height);
    SDL_SetWindowPosition(window_, rect.x, rect.y);
    set_canvas(rect.width, rect.height);
    target_ = Rect{0, 0, rect.width, rect.height};
    origin_x_ = origin_y_ = 0;
    return;
  }
  if (options_.full_screen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The window is the screen: the client rectangle is where frames go, the
  // bars above and below it stay black.
  set_canvas(screen.screen_width, screen.screen_height);
  target_ = rect;
  origin_x_ = rect.x;
  origin_y_ = rect.y;
}

void SdlDisplay::bring_to_front() {
  SDL_ShowWindow(window_);
  shown_ = true;
  SDL_RestoreWindow(window_);
  // On Wayland this asks for activation without an input serial, which
  // compositors may only mark as urgent; a task bar's activation through the
  // window list is obeyed.
  SDL_RaiseWindow(window_);
  if (wayland_) activate_own_window();
}

void SdlDisplay::activate_own_window() {
  const std::string app_id = own_app_id();
  for (const RunningWindow& window : window_list().windows()) {
    if (window.app_id == app_id && window.title == options_.title) {
      window_list().activate(window.window);
      return;
    }
  }
}

// Frames are not rotated for the caller: the direct display reports the
// screen's own orientation, whatever was asked.
bool SdlDisplay::open_direct(int32_t, DirectDisplayInfo& out) {
  DisplayInfo screen = read_display_info();
  out = DirectDisplayInfo{screen.screen_width, screen.screen_height, screen.orientation};
  return renderer_ || presenter_ || surface_presenter_;
}

bool SdlDisplay::begin_frame(int32_t width, int32_t height, FrameBuffer& out) {
  if (width <= 0 || height <= 0 || locked_) return false;
  if (presenter_) return begin_presented_frame(width, height, out);
  if (surface_presenter_) {
    locked_ = surface_presenter_->begin(frame_geometry(), width, height, out);
    return locked_;
  }
  if (!texture_ || width != texture_width_ || height != texture_height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    texture_width_ = texture_ ? width : 0;
    texture_height_ = texture_ ? height : 0;
    if (!texture_) {
      log() << "SdlDisplay: SDL_CreateTexture failed: " << SDL_GetError() << "\n";
      return false;
    }
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  locked_ = true;
  out = FrameBuffer{static_cast<uint16_t*>(pixels), width, height, pitch};
  return true;
}

void SdlDisplay::end_frame() {
  if (!locked_) return;
  locked_ = false;
  if (presenter_) {
    presenter_->present();
    return;
  }
  if (surface_presenter_) {
    // An X11 window keeps no picture put on it before it is mapped.
    if (!shown_) {
      SDL_ShowWindow(window_);
      shown_ = true;
    }
    surface_presenter_->present();
    return;
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect target{target_.x, target_.y, target_.width, target_.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
}

std::vector<uint16_t> SdlDisplay::capture_screen(int32_t width, int32_t height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return capture_x11_root(x, y, width, height);
  }
  return std::vector<uint16_t>(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
}

void SdlDisplay::capture_pointer(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

// SDL's own grab holds only while its window has the focus; on X11 the
// guard keeps the keyboard and the top whatever other windows do.
void SdlDisplay::grab_keyboard(bool on) {
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
  keyboard_guard_.reset();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (on && SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    keyboard_guard_ = std::make_unique<KeyboardGuard>(info.info.x11.display, info.info.x11.window);
  SDL_EventState(SDL_SYSWMEVENT, keyboard_guard_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDisplay::set_text_input_rect(const Rect& rect) {
  SDL_Rect area{rect.x + origin_x_, rect.y + origin_y_, rect.width, rect.height};
  SDL_SetTextInputRect(&area);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

std::optional<InputPanelState> SdlDisplay::input_panel() {
  if (!SDL_HasScreenKeyboardSupport()) return std::nullopt;
  return InputPanelState{SDL_IsScreenKeyboardShown(window_) == SDL_TRUE, read_display_info().screen_height};
}

// Text input raises and lowers SDL's on-screen keyboard where it has one,
// and the compositor's (through its text-input protocol) on Wayland.
void SdlDisplay::show_input_panel(bool up) {
  if (up) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// SDL's own boxes draw with Latin-1 fonts and do not wrap: the window host
// draws the box in the window instead.
void SdlDisplay::message_box(const std::u16string& caption, const std::u16string& text) {
  std::fprintf(stderr, "%s: %s\n", to_utf8(caption).c_str(), to_utf8(text).c_str());
}

}  // namespace platform::sdl
