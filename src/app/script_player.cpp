/*
 * Drives a program from a parsed script by standing in for its display. Frames pass only in
 * next_frame, which is reached from wait, wait_up_to and sleep. Each frame moves the virtual clock
 * by frame_ms_, drains the real display, releases the input due in that frame, updates a running
 * settle, and lets run_steps execute lines until one needs frames. begin_frame and end_frame keep
 * a packed copy of every shown frame, which both settle and screenshots read. Once no line and no
 * input remain, one more frame passes; then the final screenshot is written and a quit is posted.
 */
#include "app/script_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/png_writer.h"
#include "base/utf.h"

using platform::Event;
using platform::EventType;

namespace {

// A settle ends once this many frame boundaries in a row find no new picture that differs from the
// last one checked.
constexpr int kStillFramesToSettle = 5;
// The settle limit used when --screenshot is given without --script.
constexpr int32_t kStartupSettleFrames = 500;

}  // namespace

ScriptPlayer::ScriptPlayer(std::unique_ptr<platform::Display> inner, std::vector<ScriptStep> steps,
                           std::string final_screenshot)
    : inner_(std::move(inner)), steps_(std::move(steps)), final_screenshot_(std::move(final_screenshot)) {}

// The user's own input would make runs differ; only quitting passes.
void ScriptPlayer::pump_inner() {
  // Drains every event of the real display each frame, so the user's discarded input never piles
  // up there.
  Event event;
  while (inner_->poll(event)) {
    // The screen's own changes are no user input: they reach the program.
    if (event.type == EventType::quit || event.type == EventType::close_requested ||
        event.type == EventType::display_changed)
      queue_.push(event);
  }
}

// The first call runs the lines due in frame 0, so their input is queued before the program sees
// any event.
bool ScriptPlayer::poll(Event& event) {
  start_if_needed();
  return queue_.poll(event);
}

// Each empty check costs one frame, so a program that waits for events still lets the script
// advance.
void ScriptPlayer::wait(Event& event) {
  while (!poll(event)) next_frame();
}

// The time asked for is ignored: at most one frame passes between the two checks.
bool ScriptPlayer::wait_up_to(Event& event, uint32_t) {
  if (poll(event)) return true;
  next_frame();
  return poll(event);
}

// Each sleep of the direct-mode loop is one frame boundary, whatever its length.
void ScriptPlayer::sleep(uint32_t) {
  start_if_needed();
  next_frame();
}

void ScriptPlayer::start_if_needed() {
  if (started_) return;
  started_ = true;
  run_steps();
}

// Pending input is released before run_steps, so a tap's release is queued ahead of whatever the
// next line queues in the same frame. The settle is updated first, so a settle that ends now lets
// the following lines run in this same frame.
void ScriptPlayer::next_frame() {
  queue_.advance(frame_ms_);
  ++frame_;
  pump_inner();
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Entries fall due at frame_ + n with n of at least 1, and frames advance one at a time, so
    // each entry meets its frame exactly once. Its time is set here, not when it was scheduled.
    if (it->frame != frame_) {
      ++it;
      continue;
    }
    it->event.time = queue_.now();
    queue_.push(std::move(it->event));
    it = pending_.erase(it);
  }
  if (settling_) {
    // A boundary without a newly shown frame counts as still, because picture_changed reports no
    // change when nothing new was drawn.
    still_frames_ = picture_changed() ? 0 : still_frames_ + 1;
    // The signed difference compares the counters correctly across uint32_t wrap-around. Example:
    // a settle of 500 started in frame 100 ends in frame 105 if frames 101 to 105 all look the
    // same, and in frame 600 at the latest.
    if (still_frames_ >= kStillFramesToSettle || int32_t(frame_ - settle_end_) >= 0) settling_ = false;
  }
  run_steps();
  // finished_ makes the final screenshot and the quit happen once, because later frame boundaries
  // still come here.
  if (end_reached_ && !finished_ && int32_t(frame_ - end_frame_) >= 0) {
    finished_ = true;
    if (!final_screenshot_.empty()) write_screenshot(final_screenshot_);
    post_quit();
  }
}

void ScriptPlayer::queue_input(EventType type, int32_t x, int32_t y, uint32_t virtual_key) {
  Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.virtual_key = virtual_key;
  event.time = queue_.now();
  queue_.push(event);
}

void ScriptPlayer::later(uint32_t frames, EventType type, int32_t x, int32_t y, uint32_t virtual_key) {
  Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.virtual_key = virtual_key;
  // The event is stored without a time; next_frame stamps it when its frame comes.
  pending_.push_back(Timed{frame_ + frames, event});
}

// The release and the next line share a frame. A tap run in frame 10 presses in frame 10; in frame
// 11 the release is queued first, then the following line runs.
void ScriptPlayer::press(int32_t x, int32_t y, uint32_t frames) {
  queue_input(EventType::pointer_down, x, y);
  later(frames, EventType::pointer_up, x, y);
  resume_frame_ = frame_ + frames;
}

std::optional<Point> ScriptPlayer::element_centre(const ScriptStep& step) {
  std::optional<Point> centre = locate_ ? locate_(step.text) : std::nullopt;
  if (!centre) {
    std::fprintf(stderr, "script line %d: the screen shows no element \"%s\"\n", step.line, to_utf8(step.text).c_str());
    // Moving to the end skips every remaining line. The following frame boundaries find no lines
    // left and end the script as usual, so the final screenshot is still written.
    next_step_ = steps_.size();
  }
  return centre;
}

void ScriptPlayer::run_steps() {
  // Nothing runs while a settle or a line's duration is under way. Lines without a duration
  // (frame_ms, wait 0, key_down, key_up, text, screenshot, pause) run one after another in the
  // same frame; a line with a duration schedules its input and returns.
  if (settling_ || int32_t(frame_ - resume_frame_) < 0) return;
  using Kind = ScriptStep::Kind;
  while (next_step_ < steps_.size()) {
    const ScriptStep& step = steps_[next_step_++];
    const std::vector<int32_t>& n = step.numbers;
    switch (step.kind) {
      case Kind::frame_ms: frame_ms_ = uint32_t(n[0]); break;
      case Kind::wait:
        resume_frame_ = frame_ + uint32_t(n[0]);
        if (n[0] > 0) return;
        break;
      case Kind::settle:
        settling_ = true;
        settle_end_ = frame_ + uint32_t(n[0]);
        still_frames_ = 0;
        picture_changed();  // the picture now is the one to compare with
        return;
      case Kind::tap: return press(n[0], n[1], 1);
      case Kind::hold: return press(n[0], n[1], uint32_t(n[2]));
      case Kind::tap_element:
      case Kind::hold_element: {
        const std::optional<Point> centre = element_centre(step);
        if (!centre) return;
        return press(centre->x, centre->y, step.kind == Kind::tap_element ? 1 : uint32_t(n[0]));
      }
      // Positions are interpolated in int64_t so that a coordinate difference times the frame
      // count cannot overflow, and the division truncates toward zero. Example: "drag 0 0 100 50
      // 4" moves to (25,12), (50,25), (75,37) and (100,50) in the next four frames. The release at
      // (100,50) is queued after the last move, in the same frame.
      case Kind::drag: {
        int64_t frames = n[4];
        queue_input(EventType::pointer_down, n[0], n[1]);
        for (int64_t i = 1; i <= frames; ++i) {
          int32_t x = int32_t(n[0] + (int64_t(n[2]) - n[0]) * i / frames);
          int32_t y = int32_t(n[1] + (int64_t(n[3]) - n[1]) * i / frames);
          later(uint32_t(i), EventType::pointer_move, x, y);
        }
        later(uint32_t(frames), EventType::pointer_up, n[2], n[3]);
        resume_frame_ = frame_ + uint32_t(frames);
        return;
      }
      case Kind::key:
        queue_input(EventType::key_down, 0, 0, step.virtual_key);
        later(1, EventType::key_up, 0, 0, step.virtual_key);
        resume_frame_ = frame_ + 1;
        return;
      case Kind::key_down: queue_input(EventType::key_down, 0, 0, step.virtual_key); break;
      case Kind::key_up: queue_input(EventType::key_up, 0, 0, step.virtual_key); break;
      case Kind::text: {
        Event event;
        event.type = EventType::text;
        event.text = step.text;
        event.time = queue_.now();
        queue_.push(event);
        break;
      }
      case Kind::screenshot: write_screenshot(step.path); break;
      // Blocks this thread for real time; neither frame_ nor the virtual clock moves.
      case Kind::pause: std::this_thread::sleep_for(std::chrono::milliseconds(n[0])); break;
    }
  }
  // Set only once, when every line has run and no input is left pending.
  if (!end_reached_ && pending_.empty()) {
    // One more frame shows the effect of the last line.
    end_reached_ = true;
    end_frame_ = frame_ + 1;
  }
}

bool ScriptPlayer::begin_frame(int32_t width, int32_t height, platform::FrameBuffer& out) {
  if (!inner_->begin_frame(width, height, out)) return false;
  // Kept so end_frame can copy what the program drew before the call is passed to the real
  // display.
  drawing_ = out;
  drawing_active_ = true;
  return true;
}

void ScriptPlayer::end_frame() {
  if (drawing_active_) {
    picture_width_ = drawing_.width;
    picture_height_ = drawing_.height;
    // Rows are copied without the pitch's padding, at two bytes per pixel. A 480-pixel row in a
    // buffer with a 1024-byte pitch gives 960 bytes, so picture_ holds exactly width × height
    // values.
    picture_.resize(size_t(picture_width_) * size_t(picture_height_));
    for (int32_t y = 0; y < picture_height_; ++y) {
      const auto* row = reinterpret_cast<const uint8_t*>(drawing_.pixels) + size_t(y) * size_t(drawing_.pitch);
      std::memcpy(picture_.data() + size_t(y) * size_t(picture_width_), row, size_t(picture_width_) * 2);
    }
    ++picture_serial_;
    drawing_active_ = false;
  }
  inner_->end_frame();
}

bool ScriptPlayer::picture_changed() {
  // If no frame has been shown since the last check, the picture counts as unchanged without a
  // comparison. Otherwise the new picture becomes the one the next checks compare against.
  if (picture_serial_ == checked_serial_) return false;
  checked_serial_ = picture_serial_;
  bool changed = picture_ != checked_picture_;
  checked_picture_ = picture_;
  return changed;
}

void ScriptPlayer::write_screenshot(const std::string& path) {
  if (picture_.empty()) {
    std::fprintf(stderr, "vantoro: no frame has been shown yet; %s not written\n", path.c_str());
    return;
  }
  // picture_ rows are packed, so the row stride passed is width × 2 bytes.
  if (!platform::write_png(path, picture_width_, picture_height_, picture_.data(), size_t(picture_width_) * 2)) {
    std::fprintf(stderr, "vantoro: cannot write the screenshot %s\n", path.c_str());
  }
}

// No dialog is shown: the caption and text go to stderr in UTF-8, and the call returns at once.
void ScriptPlayer::message_box(const std::u16string& caption, const std::u16string& text) {
  std::fprintf(stderr, "%s: %s\n", to_utf8(caption).c_str(), to_utf8(text).c_str());
}

// The script is read before the display opens, so a bad script fails without opening one. With
// neither --script nor --screenshot the real display is returned unwrapped. With only --screenshot
// the player gets a single settle line of kStartupSettleFrames, so the screenshot shows the start
// screen once it stops changing, or after 500 frames.
std::unique_ptr<platform::Display> open_program_display(const ProgramOptions& options, std::string& error) {
  std::vector<ScriptStep> steps;
  bool scripted = !options.script.empty();
  if (scripted && !load_script(options.script, steps, error)) return nullptr;
  std::unique_ptr<platform::Display> display = platform::open_display(options.display);
  if (!display) {
    error = "no display could be opened";
    return nullptr;
  }
  if (!scripted && options.screenshot.empty()) return display;
  if (!scripted) {
    ScriptStep settle;
    settle.kind = ScriptStep::Kind::settle;
    settle.numbers = {kStartupSettleFrames};
    steps.push_back(settle);
  }
  return std::make_unique<ScriptPlayer>(std::move(display), std::move(steps), options.screenshot);
}
