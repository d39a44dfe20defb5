// The window host's modal message box: its own small loop over the display's
// events until the box is answered.
#include <vector>

#include "app/message_box.h"
#include "app/window_host.h"
#include "base/log.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"

void WindowHost::message_box(const std::u16string& text) {
  log() << "MessageBox " << name_ << ": " << text << "\n";
  display_->message_box(name_, text);
  if (!display_->on_screen()) return;
  MessageBox box(name_, text, stored_.dpi);
  // Events that are no answer are handled once the box is gone, in their
  // order: the application does not run under a modal box.
  std::vector<platform::Event> later;
  bool quit = false;
  bool answered = false;
  bool redraw = true;
  while (!answered) {
    if (redraw) draw_message_box(box);
    redraw = false;
    platform::Event event;
    display_->wait(event);
    using platform::EventType;
    switch (event.type) {
      case EventType::quit: quit = answered = true; break;
      case EventType::close_requested: answered = true; break;
      case EventType::timer:
        if (event.timer != platform::TimerId::frame) later.push_back(event);
        break;
      case EventType::wake:
      case EventType::activated:
      case EventType::deactivated:
      case EventType::display_changed: later.push_back(event); break;
      case EventType::exposed: redraw = true; break;
      default:
        answered = box.answers(event);
        redraw = true;  // the button shows whether it is pressed
        break;
    }
  }
  client_.set_dirty();
  // The box took the input that came meanwhile: resting frames start again.
  resume_frames();
  paint_pending_ = !direct_;
  for (const platform::Event& event : later) dispatch(event);
  if (quit) display_->post_quit();
}

void WindowHost::draw_message_box(MessageBox& box) {
  const DisplayInfo info = client_info();
  box.layout(Point(info.client_width, info.client_height));
  platform::FrameBuffer frame;
  if (!display_->begin_frame(info.client_width, info.client_height, frame)) return;
  PixelBuffer buffer(frame.width, frame.height, frame.pitch, frame.pixels);
  RenderSurface surface(buffer);
  box.draw(surface);
  display_->end_frame();
}
