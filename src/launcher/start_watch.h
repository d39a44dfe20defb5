// Failures of the programs the launcher starts, to be said on screen: a
// start that could not happen at all, or a program that ended with a failure
// within its first seconds (a role program with nothing set up, a settings
// panel the desktop does not have, no program that shows the help). Ends are
// looked for on a short timer, which keeps running while the launcher idles.
// Also the starts still under way, which the list marks on their icons:
// from the start until the program's window shows (the screen says so), the
// program ends, or mark_ms pass.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/timer.h"
#include "platform/process_launcher.h"

// What was started: it decides the text of a failure.
enum class StartKind { program, role, settings_panel, help };

// The language key of the text that says why a start of `kind` failed, given
// the program's exit status (none: it could not be started at all).
std::u16string start_failure_key(StartKind kind, std::optional<int> status);

class StartWatch final : public TimerListener {
 public:
  // Told the caption (what the user tapped) and the language key of the text.
  using Report = std::function<void(const std::u16string& caption, const std::u16string& key)>;
  // A program that fails later than this after its start has started.
  static constexpr uint32_t watch_ms = 5000;
  static constexpr double poll_seconds = 0.25;
  // The longest a start is marked.
  static constexpr uint32_t mark_ms = 10000;

  explicit StartWatch(Report report);

  // Runs `start`, which starts programs and says whether it could, and
  // watches the programs it started. Reports come from the timer, never
  // from inside this call. With a `mark` (what names the program, its
  // shortcut), a start that started a program is under way until unmark.
  void run(StartKind kind, const std::u16string& caption, const std::function<bool()>& start,
           const std::u16string& mark = {});
  // A failure known at once (nothing could be started), reported the same way.
  void fail(StartKind kind, const std::u16string& caption);

  void on_timer(Timer* timer, int32_t reason) override;

  // The starts under way.
  std::vector<std::u16string> marked() const;
  bool starting(const std::u16string& mark) const;
  // The program's window showed: its start is over.
  void unmark(const std::u16string& mark);
  // Told when starts end by themselves (their program ended, their time ran out).
  void set_on_marks_ended(std::function<void()> told) { marks_ended_ = std::move(told); }

 private:
  struct Mark {
    std::u16string mark;
    uint64_t after = 0;
    uint64_t last = 0;
    uint32_t started_ms = 0;
  };
  bool ended(const Mark& mark, const std::vector<platform::ProgramEnd>& ends) const;

  struct Watched {
    StartKind kind;
    std::u16string caption;
    uint64_t after = 0;  // the starts (after, last] are this one's
    uint64_t last = 0;
    bool failed = false;  // could not be started
    uint32_t started_ms = 0;  // tick count: the watch goes by the real clock, not the clock of the frames
  };
  // The key of the text of the start's failure; none while it did not fail.
  std::optional<std::u16string> failure(const Watched& watched, const std::vector<platform::ProgramEnd>& ends) const;

  Report report_;
  std::vector<Watched> watched_;
  std::vector<Mark> marks_;
  std::function<void()> marks_ended_;
  Timer timer_;
};
