// The one application object: the stack of forms on screen, the frame step
// (only the top form is updated, drawn and given input), animated changes
// between forms, the dimmed still picture behind overlay forms, the
// frame-statistics box while the log is on, and the listener that hears
// about platform events. It owns the window host and runs its loop.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application_listener.h"
#include "app/window_host.h"
#include "app/host_client.h"
#include "app/key_focus.h"
#include "app/singleton.h"
#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/render_surface.h"
#include "gfx/visibility_animation.h"
#include "platform/single_instance.h"
#include "skin/form_host.h"
#include "widgets/builtin_kinds.h"

class Node;

class Application final : public HostClient, public FormHost {
 public:
  struct FormEntry {
    Node* form = nullptr;  // not owned: forms belong to the screens that push them
    bool overlay = false;
  };

  // Registers the built-in element kinds and creates the window host on
  // `display`. A second application throws "Singleton is already
  // instantiated" / "Singleton::Singleton()". When show_running_instance
  // found no other instance, this one starts receiving later launches'
  // command lines and lets the next launch go on.
  Application(std::u16string name, std::unique_ptr<platform::Display> display);
  // Forms on the stack are not deleted. Active objects still active then
  // are a programming mistake that ends the process (the window host throws).
  ~Application() noexcept override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application; throws when there is none.
  static Application& instance();
  static bool exists() { return instance_ != nullptr; }

  // True when another instance of the program `name` runs: the command line
  // was handed to it (or its message box brought to the front), and the
  // caller ends at once. Otherwise the caller holds the launch lock until its
  // Application exists.
  static bool show_running_instance(const std::u16string& command_line, const std::u16string& name);

  // Gives the form this application as its host.
  void push_form(Node& form, bool overlay) override;
  // False, and nothing changed, when the form is not on the stack.
  bool remove_form(Node& form) override;

  // HostClient: frames.
  void life_cycle(double dt) override;
  bool needs_redraw(bool include_previous) override;
  void render(const platform::FrameBuffer& target) override;
  void render(RenderSurface& target);
  void set_dirty() override { dirty_ = true; }
  // 0 while a transition runs, something is to be drawn (the frame after the
  // last change and the dimming steps included), else the top form's answer.
  double quiet_time() override;
  void work_while_resting() override;
  bool has_forms() override { return !stack_.empty(); }
  // `step` runs once in each of the loop's rests between frames until it
  // answers true (done); a later call replaces it.
  void set_rest_work(std::function<bool()> step) { rest_work_ = std::move(step); }
  void set_background_picture(const platform::FrameBuffer& picture) override;

  // HostClient: input for the top form; with no form, taken (true).
  void on_pointer_move(const PointerEvent& event) override;
  bool on_pointer_button(const PointerEvent& event) override;
  bool on_key(const KeyEvent& event) override;
  bool on_char(const std::u16string& text) override;

  // HostClient: the listener's part.
  bool listener_on_key(const KeyEvent& event) override;
  bool can_close() override;
  void on_command_line(const std::u16string& text) override;
  void on_resolution_changed() override;
  void on_suspend() override;
  void on_resume() override;
  void on_display_dark(bool dark) override;
  void on_orientation_changed() override;
  // The user asked for help (the window host has no such event of its own).
  void on_help();

  // The window host's operations.
  DisplayInfo client_info() override { return host_.client_info(); }
  void use_direct_mode(int32_t orientation) { host_.use_direct_mode(orientation); }
  void use_window_mode(bool show_taskbar) { host_.use_window_mode(show_taskbar); }
  void grab_hardware_keys(bool on) { host_.grab_hardware_keys(on); }
  void bring_to_front() { host_.bring_to_front(); }
  void idle_until_input() { host_.idle_until_input(); }
  void set_text_input(TextInputElement* element, bool create) override { host_.set_text_input(element, create); }
  void move_text_input(TextInputElement* element) override { host_.move_text_input(element); }
  TextInputElement* text_input() const override { return host_.text_input(); }
  void resolution_changed() { host_.resolution_changed(); }
  // A modal message captioned with the application's name. While it is up, a
  // later launch brings it to the front instead of handing over its line.
  void message_box(const std::u16string& text);

  // Ends the loop at its next turn.
  void quit() { host_.quit(); }
  // The loop; returns once quit was called.
  void run() { host_.run(); }

  void set_listener(ApplicationListener* listener) { listener_ = listener; }
  ApplicationListener* listener() const { return listener_; }
  const std::u16string& name() const { return name_; }
  WindowHost& host() { return host_; }
  // The focus that the arrow keys move over the top form.
  KeyFocus& key_focus() { return focus_; }
  const Font& default_font() const { return font_; }

  const std::vector<FormEntry>& forms() const { return stack_; }
  Node* top_form() const { return stack_.empty() ? nullptr : stack_.back().form; }
  // The centre of the visible element `element` of the top form, in client
  // pixels: where a person would tap it.
  std::optional<Point> element_centre(const std::u16string& element) const;
  int32_t brightness() const { return brightness_; }
  const RenderSurface& picture() const { return picture_; }
  const VisibilityAnimation* transition() const { return transition_.get(); }
  Node* transition_form() const { return transition_ ? transition_form_ : nullptr; }
  bool dirty() const { return dirty_; }
  bool was_dirty() const { return was_dirty_; }
  const std::deque<uint32_t>& frame_stamps() const { return frame_stamps_; }

 private:
  // Sets and clears the process-wide pointer around the object's life.
  struct InstanceSlot {
    explicit InstanceSlot(Application* application) { instance_ = application; }
    ~InstanceSlot() { instance_ = nullptr; }
  };

  Point client_size();
  void fit_to_client(Node& form, Point client);
  // Draws the form, sized to the client area, into the picture surface.
  void capture(Node& form, Point client);
  void end_transition();
  void start_transition(Node& form, int32_t direction);
  void clear(RenderSurface& target) const;
  void draw_statistics(RenderSurface& target);

  // Declared in construction order; destroyed the other way round.
  Singleton<Application> registration_;
  InstanceSlot slot_{this};
  ScopedNodeKinds kinds_;
  Color background_{0, 0, 0, 255};
  ApplicationListener* listener_ = nullptr;
  std::u16string name_;
  std::vector<FormEntry> stack_;
  RenderSurface picture_;
  int32_t brightness_ = 256;
  std::unique_ptr<VisibilityAnimation> transition_;
  Node* transition_form_ = nullptr;
  WindowHost host_;
  std::unique_ptr<platform::InstanceChannel> channel_;  // stops before the window host goes
  Font font_;
  KeyFocus focus_;
  std::deque<uint32_t> frame_stamps_;
  std::function<bool()> rest_work_;
  bool dirty_ = true;
  bool was_dirty_ = true;

  static inline Application* instance_ = nullptr;
};
