// A HostClient that records what the window host asks of it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/host_client.h"

// Each override records what it was asked; its answers come from the public fields, which a test
// sets before running the host.
struct RecordingClient : HostClient {
  std::vector<std::string> calls;  // names of the operations, in order
  std::vector<double> frame_times;
  std::vector<PointerEvent> pointer_buttons;
  std::vector<PointerEvent> pointer_moves;
  std::vector<KeyEvent> listener_keys;
  std::vector<KeyEvent> form_keys;
  std::vector<std::u16string> chars;
  std::vector<std::u16string> command_lines;
  std::vector<platform::Rect> renders;  // sizes of the frames drawn
  std::vector<uint16_t> background;
  bool listener_takes_keys = false;
  bool closable = true;
  bool forms = false;
  int redraws_wanted = 0;  // needs_redraw answers true this many times
  double quiet = 0;        // what quiet_time answers: every frame unless a test says otherwise
  std::function<void()> on_frame;
  int rests = 0;  // rests between frames the host gave for work
  std::function<void()> on_rest;
  std::function<uint16_t()> fill;  // the colour render paints, when set

  void life_cycle(double dt) override {
    calls.push_back("life_cycle");
    frame_times.push_back(dt);
    if (on_frame) on_frame();
  }
  // Counts redraws_wanted down and ignores its argument; at zero or below it answers false.
  bool needs_redraw(bool) override {
    if (redraws_wanted <= 0) return false;
    --redraws_wanted;
    return true;
  }
  // Each frame's size is recorded, and when fill is set the whole target is painted with the
  // colour it returns.
  void render(const platform::FrameBuffer& target) override {
    calls.push_back("render");
    renders.push_back({0, 0, target.width, target.height});
    if (!fill) return;
    uint16_t colour = fill();
    for (int32_t y = 0; y < target.height; ++y) {
      // Rows start pitch bytes apart, which may be more than width times two, so each row start is
      // computed from the byte pointer.
      auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.pixels) + y * target.pitch);
      for (int32_t x = 0; x < target.width; ++x) row[x] = colour;
    }
  }
  void set_dirty() override { calls.push_back("set_dirty"); }
  double quiet_time() override { return quiet; }
  void work_while_resting() override {
    ++rests;
    if (on_rest) on_rest();
  }
  bool has_forms() override { return forms; }
  void set_background_picture(const platform::FrameBuffer& picture) override {
    // Copies width times height pixels from the start as one block.
    background.assign(picture.pixels, picture.pixels + size_t(picture.width) * size_t(picture.height));
  }
  void on_pointer_move(const PointerEvent& event) override { pointer_moves.push_back(event); }
  // Always reports the event as handled, as on_key and on_char also do.
  bool on_pointer_button(const PointerEvent& event) override {
    pointer_buttons.push_back(event);
    return true;
  }
  bool on_key(const KeyEvent& event) override {
    form_keys.push_back(event);
    return true;
  }
  bool on_char(const std::u16string& text) override {
    chars.push_back(text);
    return true;
  }
  bool listener_on_key(const KeyEvent& event) override {
    listener_keys.push_back(event);
    // Tests set listener_takes_keys to choose whether the listener takes the key.
    return listener_takes_keys;
  }
  bool can_close() override { return closable; }
  void on_command_line(const std::u16string& text) override { command_lines.push_back(text); }
  void on_resolution_changed() override { calls.push_back("on_resolution_changed"); }
  void on_suspend() override { calls.push_back("on_suspend"); }
  void on_resume() override { calls.push_back("on_resume"); }
  // One entry per call, named after the new state.
  void on_display_dark(bool dark) override { calls.push_back(dark ? "on_display_dark" : "on_display_lit"); }
  void on_orientation_changed() override { calls.push_back("on_orientation_changed"); }
};
