/*
 * Keeps the stack of forms and draws each frame from its top. push_form and remove_form hide the
 * old top and show the new one; when the form has a visibility animation they start a transition
 * between a captured picture of the screen and the form's own drawing, and while it runs
 * life_cycle only advances it and render draws only it. Overlay forms are drawn over picture_, the
 * captured screen below them, which render dims frame by frame to half brightness; with no overlay
 * on top the brightness climbs back. dirty_ and was_dirty_ tell needs_redraw and quiet_time
 * whether another frame is wanted.
 */
#include "app/application.h"

#include <algorithm>
#include <cstdio>

#include "app/application_statistics.h"
#include "app/script_player.h"
#include "app/framework_error.h"
#include "app/single_instance.h"
#include "gfx/blitters.h"
#include "gfx/darken_fill.h"
#include "gfx/draw_text.h"
#include "gfx/font_cache.h"
#include "gfx/pixel_buffer.h"
#include "base/log.h"
#include "platform/registry.h"
#include "skin/form.h"
#include "skin/node.h"

namespace {

// Brightness runs from 256 (full) down to 128 under an overlay, 16 per frame, so the dimming takes
// 8 steps.
constexpr int32_t kFullBrightness = 256;
constexpr int32_t kOverlayBrightness = 128;
constexpr int32_t kBrightnessStep = 16;
// 20 stamps give 19 frame intervals to average.
constexpr size_t kMaxFrameStamps = 20;

// The log's own switch: the statistics box is drawn while the log is written.
bool log_enabled() {
  // A missing value reads as off.
  uint32_t enabled = 0;
  return read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", enabled) && enabled != 0;
}

void darken(RenderSurface& target, int32_t brightness) {
  DarkenFill fill(brightness);
  if (fill.level() >= 16) return;  // full brightness leaves every pixel as it is
  target.fill(Point(), target.size(), fill);
}

// A fresh surface of the same size, filled by a plain copy blit, so the result does not share the
// source's pixels.
RenderSurface copy_of(const RenderSurface& surface) {
  RenderSurface copy;
  copy.recreate(surface.size());
  CopyBlitter blitter;
  surface.draw_to(copy, Point(), blitter);
  return copy;
}

// The form drawn into its cache surface, as a transition's snapshot.
RenderSurface own_picture(Node& form) {
  RenderSurface& image = form.cached_image();
  // A caching form keeps drawing from its cache: hand over a copy.
  if (form.caching()) return copy_of(image);
  return std::move(image);
}

}  // namespace

Application::Application(std::u16string name, std::unique_ptr<platform::Display> display)
    : registration_(),
      kinds_(builtin_node_kinds()),
      name_(std::move(name)),
      host_(name_, *this, std::move(display)),
      channel_(receive_command_lines(host_)),
      font_(Font::create(FontDesc{10, 1, 0, 0, 0, u"Tahoma"}, host_.client_info().dpi)) {
  // snprintf truncates to the 32-byte buffer instead of overrunning it.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(this));
  log() << "Application::Application() this=" << address << "\n";
  // When the display is a script player, scripted taps find elements by name through the top form.
  if (auto* player = dynamic_cast<ScriptPlayer*>(&host_.display())) {
    player->set_element_locator([this](const std::u16string& element) { return element_centre(element); });
  }
}

// Integer halves of the size: position (10,20) and size (101,50) give (60,45).
std::optional<Point> Application::element_centre(const std::u16string& element) const {
  Node* form = top_form();
  Node* found = form ? form->find_child(element) : nullptr;
  if (!found || !found->visible()) return std::nullopt;
  return Point(found->position().x + found->size().x / 2, found->position().y + found->size().y / 2);
}

Application::~Application() noexcept { log() << "Application::~Application()\n"; }

Application& Application::instance() {
  // Throws instead of handing out a null reference.
  if (!instance_) throw FrameworkError(u"No application exists", u"Application::instance()");
  return *instance_;
}

bool Application::show_running_instance(const std::u16string& command_line, const std::u16string& name) {
  return ::show_running_instance(command_line, name);
}

void Application::message_box(const std::u16string& text) {
  MessageBoxScope scope;
  host_.message_box(text);
}

Point Application::client_size() {
  DisplayInfo info = client_info();
  return Point(info.client_width, info.client_height);
}

void Application::fit_to_client(Node& form, Point client) {
  form.set_x(0, client.x);
  form.set_y(0, client.y);
}

// Cleared first so that areas the form leaves uncovered show the background colour.
void Application::capture(Node& form, Point client) {
  fit_to_client(form, client);
  picture_.recreate(client);
  clear(picture_);
  // A hidden form (the screen below an overlay) is drawn all the same.
  if (form.visible()) {
    form.paint(picture_, Point());
  } else {
    form.draw(picture_, Point());
  }
}

// With transition_ gone, transition_form() reports no form as well.
void Application::end_transition() {
  transition_.reset();
  transition_form_ = nullptr;
}

// The transition keeps its own copy of the picture surface.
void Application::start_transition(Node& form, int32_t direction) {
  transition_->start(copy_of(picture_), direction, own_picture(form));
  transition_form_ = &form;
}

void Application::clear(RenderSurface& target) const { target.fill(Point(), target.size(), background_); }

void Application::push_form(Node& form, bool overlay) {
  if (Form* root = form.form()) root->set_host(this);
  dirty_ = true;
  Point client = client_size();
  fit_to_client(form, client);
  // The first form has nothing to animate away from.
  if (stack_.empty()) {
    form.set_visible(true);
  } else if (overlay) {
    end_transition();
    FormEntry& top = stack_.back();
    // An overlay already on top means picture_ still holds the screen under the first overlay, so
    // it is kept.
    if (!top.overlay) capture(*top.form, client);
    top.form->set_visible(false);
    form.show(true);
  } else if (transition_ && transition_form_ == &form && transition_->direction() == -1) {
    // Pushed again while its removal is animated: run back from here.
    stack_.back().form->set_visible(false);
    form.set_visible(true);
    transition_->reverse();
  } else {
    end_transition();
    // Cloned so this transition has its own state apart from the form's animation.
    if (VisibilityAnimation* animation = form.visibility_animation()) transition_ = animation->clone();
    Node& top = *stack_.back().form;
    if (stack_.back().overlay) {
      if (transition_) {
        // Start from exactly what is on screen: the dimmed picture and the overlay over it.
        darken(picture_, brightness_);
        top.paint(picture_, Point());
      } else {
        // No transition: the new full-screen top needs no backdrop, so the picture is let go.
        picture_ = RenderSurface();
      }
      top.set_visible(false);
      form.set_visible(true);
      // The overlay's dimming ends with it.
      brightness_ = kFullBrightness;
    } else {
      // The old top is captured only when there is an animation to start from it.
      if (transition_) capture(top, client);
      top.set_visible(false);
      form.set_visible(true);
    }
    // Direction 1 marks a push and -1 a removal; the reverse checks in push_form and remove_form
    // rely on this.
    if (transition_) start_transition(form, 1);
  }
  // Pushed only now so that stack_.back() above still names the old top.
  stack_.push_back(FormEntry{&form, overlay});
  if (listener_) listener_->form_pushed(form);
}

bool Application::remove_form(Node& form) {
  auto find = [&] {
    return std::find_if(stack_.begin(), stack_.end(), [&](const FormEntry& entry) { return entry.form == &form; });
  };
  // An absent form leaves the stack and the dirty flag as they were.
  if (find() == stack_.end()) return false;
  dirty_ = true;
  if (listener_) listener_->form_removed(form, 1);
  // The listener may have changed the stack.
  auto entry = find();
  if (entry == stack_.end()) return true;
  // A form below the top is not on screen, so it leaves without a transition.
  if (entry + 1 != stack_.end()) {
    form.set_visible(false);
    stack_.erase(entry);
    // The picture overlays are drawn over (the splash's screen) is let go
    // once no overlay is left to need it; a later one captures its own.
    if (std::none_of(stack_.begin(), stack_.end(), [](const FormEntry& e) { return e.overlay; })) picture_ = RenderSurface();
    return true;
  }
  bool was_overlay = entry->overlay;
  stack_.pop_back();
  // Removing the last form leaves an empty stack, which render clears to the background.
  if (stack_.empty()) return true;

  Point client = client_size();
  Node& top = *stack_.back().form;
  bool top_overlay = stack_.back().overlay;
  if (transition_ && transition_form_ == &form && transition_->direction() == 1) {
    // Removed while it is still being shown: run back from here.
    form.set_visible(false);
    top.set_visible(true);
    fit_to_client(top, client);
    transition_->reverse();
    return true;
  }
  end_transition();
  // A departing overlay has no transition: the form below takes over the screen, and another
  // overlay below it keeps the same picture.
  if (was_overlay) {
    form.set_visible(false);
    if (!top_overlay) {
      picture_ = RenderSurface();
      top.set_visible(true);
    } else {
      top.show(true);
    }
  } else {
    if (VisibilityAnimation* animation = form.visibility_animation()) transition_ = animation->clone();
    if (top_overlay) {
      // The nearest non-overlay form below becomes the picture the remaining overlay is drawn
      // over.
      auto base = std::find_if(stack_.rbegin(), stack_.rend(), [](const FormEntry& e) { return !e.overlay; });
      if (base != stack_.rend()) capture(*base->form, client);
      top.show(true);
    } else {
      top.set_visible(true);
      if (transition_) capture(top, client);
    }
    if (transition_) start_transition(form, -1);
    form.set_visible(false);
  }
  fit_to_client(top, client);
  return true;
}

void Application::life_cycle(double dt) {
  Point client = client_size();
  if (transition_) {
    transition_->advance(dt);
    // dirty_ is set on every step, including the last, so the settled stack gets drawn.
    if (!transition_->running()) end_transition();
    dirty_ = true;
    // The forms wait while a change is animated.
    if (transition_) return;
  }
  if (stack_.empty()) return;
  Node& top = *stack_.back().form;
  fit_to_client(top, client);
  top.life_cycle(dt);
  // The key focus is kept only when the top is a Form.
  if (auto* form = dynamic_cast<Form*>(top_form())) focus_.life_cycle(*form, dt);
}

bool Application::needs_redraw(bool include_previous) {
  if (Node* top = top_form(); top && (top->dirty() || top->layout_pending())) return true;
  if (dirty_) return true;
  // include_previous asks for one more frame after the one that had changes.
  return include_previous && was_dirty_;
}

void Application::work_while_resting() {
  if (!rest_work_) return;
  // Taken out first: the step may set the next one.
  std::function<bool()> step = std::move(rest_work_);
  // A step that answers false is kept for the next rest, unless it set a replacement itself; true
  // drops it.
  if (!step()) {
    if (!rest_work_) rest_work_ = std::move(step);
  }
}

double Application::quiet_time() {
  if (transition_ || needs_redraw(true)) return kChangesEveryFrame;
  Node* top = top_form();
  return top ? top->quiet_time() : kNoChangeDue;
}

void Application::render(const platform::FrameBuffer& target) {
  // A missing or empty frame buffer draws nothing.
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  PixelBuffer buffer(target.width, target.height, target.pitch, target.pixels);
  RenderSurface surface(buffer);
  render(surface);
}

void Application::render(RenderSurface& target) {
  // Records whether this frame has changes before dirty_ is cleared for the next one.
  was_dirty_ = needs_redraw(false);
  dirty_ = false;
  bool overlay_top = !stack_.empty() && stack_.back().overlay;
  if (transition_) {
    clear(target);
    transition_->draw(target, Point());
  } else if (stack_.empty()) {
    clear(target);
  } else {
    Node& top = *stack_.back().form;
    fit_to_client(top, client_size());
    if (overlay_top) {
      if (picture_.buffer()) {
        CopyBlitter copy;
        picture_.draw_to(target, Point(), copy);
      } else {
        clear(target);
      }
      darken(target, brightness_);
      // Frames keep coming until the dimming reaches 128: those drawn at 256, 240, down to 144 set
      // dirty_, and the one at 128 does not.
      if (brightness_ != kOverlayBrightness) dirty_ = true;
      brightness_ = std::max(brightness_ - kBrightnessStep, kOverlayBrightness);
    }
    top.paint(target, Point());
    if (auto* form = dynamic_cast<Form*>(&top)) focus_.draw(target, *form);
  }
  // Covers transitions and an empty stack too: the brightness climbs 16 per frame back to 256,
  // requesting frames until it gets there.
  if (!overlay_top) {
    darken(target, brightness_);
    if (brightness_ != kFullBrightness) dirty_ = true;
    brightness_ = std::min(brightness_ + kBrightnessStep, kFullBrightness);
  }
  // The registry switch is read on every frame, so turning the log on or off takes effect at once.
  if (log_enabled()) draw_statistics(target);
}

void Application::draw_statistics(RenderSurface& target) {
  frame_stamps_.push_back(host_.display().now());
  if (frame_stamps_.size() > kMaxFrameStamps) frame_stamps_.pop_front();
  DarkenFill half(128);
  target.fill(Point(), Point(150, 20), half);
  if (frame_stamps_.size() >= 2) {
    // Unsigned subtraction stays right across a clock wrap; 20 stamps spanning 380 ms give 19
    // intervals of 20 ms each.
    uint32_t span = frame_stamps_.back() - frame_stamps_.front();
    uint32_t intervals = uint32_t(frame_stamps_.size() - 1);
    std::u16string text = frame_statistics_text(span, intervals, was_dirty_, RenderSurface::pixel_count());
    draw_text(font_, target, frame_statistics_colour(double(span) / intervals), text, Point(), Point(160, 20),
              HAlign::center, VAlign::vcenter, false);
  }
  // A frame drawn with nothing changed ends the measurement.
  if (!was_dirty_) frame_stamps_.clear();
}

void Application::set_background_picture(const platform::FrameBuffer& picture) {
  // An invalid picture clears the backdrop; a valid one is copied into picture_'s own surface.
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
    picture_ = RenderSurface();
    return;
  }
  PixelBuffer buffer(picture.width, picture.height, picture.pitch, picture.pixels);
  RenderSurface source(buffer);
  picture_ = copy_of(source);
}

void Application::on_pointer_move(const PointerEvent& event) {
  if (Node* top = top_form()) top->on_pointer_move(event);
}

bool Application::on_pointer_button(const PointerEvent& event) {
  // A press hides the key focus and forces a redraw to erase it.
  if (event.pressed && focus_.shown()) {
    focus_.hide();
    dirty_ = true;
  }
  Node* top = top_form();
  return top ? top->on_pointer_button(event) : true;
}

// What the top form does not take may move the key focus over it.
bool Application::on_key(const KeyEvent& event) {
  Node* top = top_form();
  if (!top) return true;
  // The top form took the key.
  if (top->on_key(event)) return true;
  auto* form = dynamic_cast<Form*>(top_form());
  // False tells the caller the key was not taken.
  if (!form || !focus_.on_key(*form, event, host_.display().now())) return false;
  dirty_ = true;
  return true;
}

bool Application::on_char(const std::u16string& text) {
  Node* top = top_form();
  return top ? top->on_char(text) : true;
}

// With no listener no key is consumed.
bool Application::listener_on_key(const KeyEvent& event) { return listener_ && listener_->on_key(event); }

// With no listener the window may always close.
bool Application::can_close() { return !listener_ || listener_->can_close(); }

void Application::on_command_line(const std::u16string& text) {
  if (listener_) listener_->on_command_line(text);
}

void Application::on_resolution_changed() {
  if (listener_) listener_->on_resolution_changed();
}

void Application::on_suspend() {
  if (listener_) listener_->on_suspend();
}

void Application::on_resume() {
  if (listener_) listener_->on_resume();
}

void Application::on_display_dark(bool dark) {
  if (listener_) listener_->on_display_dark(dark);
}

// Answered here by resetting cache holders; the listener hears nothing of it.
void Application::on_orientation_changed() { reset_cache_holders(); }

void Application::on_help() {
  if (listener_) listener_->on_help();
}
