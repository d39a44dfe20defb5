/*
 * Runs a start between two readings of the platform's spawn counter, so the spawns numbered in
 * (after, last] belong to that start, and queues it as Watched, plus a Mark when a mark name is
 * given. Each tick of timer_ takes the program ends once and checks them against both queues. A
 * watched start is dropped when it fails or after watch_ms. A mark is dropped when one of its
 * programs ends or after mark_ms. Reports and the marks-ended notice are only sent from on_timer,
 * never from inside run.
 */
#include "launcher/start_watch.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/stopwatch.h"

namespace {

// The status with which a role program says that nothing is set up for its role.
constexpr int kNothingSetUp = 2;

}  // namespace

std::u16string start_failure_key(StartKind kind, std::optional<int> status) {
  switch (kind) {
    // A status of 2 means nothing is set up for the role. Any other status, and no status at all
    // (nullopt never equals 2), gives "StartFailed".
    case StartKind::role: return status == kNothingSetUp ? u"NothingSetUp" : u"StartFailed";
    case StartKind::settings_panel: return u"NoSettingsPanel";
    case StartKind::help: return u"HelpFailed";
    case StartKind::program: break;
  }
  return u"StartFailed";
}

StartWatch::StartWatch(Report report) : report_(std::move(report)), timer_(this) {}

void StartWatch::run(StartKind kind, const std::u16string& caption, const std::function<bool()>& start,
                     const std::u16string& mark) {
  Watched watched{kind, caption, platform::spawn_count()};
  watched.failed = !start();
  watched.last = platform::spawn_count();
  watched.started_ms = tick_count();
  // The counter did not move and start succeeded, so an existing window was raised and there is
  // nothing to watch.
  if (!watched.failed && watched.last == watched.after) return;  // a window was brought to the front
  // A failed start is never marked, and starting a program that is already marked replaces its old
  // mark.
  if (!mark.empty() && !watched.failed) {
    unmark(mark);
    marks_.push_back({mark, watched.after, watched.last, watched.started_ms});
  }
  watched_.push_back(std::move(watched));
  // A zero delay makes the failure report arrive on the next tick rather than inside run.
  timer_.start(watched_.back().failed ? 0 : poll_seconds);
}

std::vector<std::u16string> StartWatch::marked() const {
  std::vector<std::u16string> marks;
  for (const Mark& mark : marks_) marks.push_back(mark.mark);
  return marks;
}

bool StartWatch::starting(const std::u16string& mark) const {
  return std::any_of(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.mark == mark; });
}

void StartWatch::unmark(const std::u16string& mark) {
  std::erase_if(marks_, [&](const Mark& m) { return m.mark == mark; });
}

bool StartWatch::ended(const Mark& mark, const std::vector<platform::ProgramEnd>& ends) const {
  // A mark also ends once mark_ms have passed, even when its program never ends.
  if (tick_count() - mark.started_ms >= mark_ms) return true;
  return std::any_of(ends.begin(), ends.end(),
                     [&](const platform::ProgramEnd& end) { return end.start > mark.after && end.start <= mark.last; });
}

void StartWatch::fail(StartKind kind, const std::u16string& caption) {
  run(kind, caption, [] { return false; });
}

void StartWatch::on_timer(Timer*, int32_t) {
  const std::vector<platform::ProgramEnd> ends = platform::take_program_ends();
  std::vector<std::pair<std::u16string, std::u16string>> reports;
  std::erase_if(watched_, [&](Watched& watched) {
    const std::optional<std::u16string> key = failure(watched, ends);
    if (key) reports.emplace_back(watched.caption, *key);
    // A start leaves the queue after its failure is reported, or once watch_ms have passed without
    // one.
    return key || tick_count() - watched.started_ms >= watch_ms;
  });
  const bool marks_gone = std::erase_if(marks_, [&](const Mark& mark) { return ended(mark, ends); }) > 0;
  // The timer is restarted only while something is still watched or marked, so it stops when both
  // queues are empty.
  if (!watched_.empty() || !marks_.empty()) timer_.start(poll_seconds);
  if (marks_gone && marks_ended_) marks_ended_();
  // Reports go out last, after both queues and the timer are settled, so a report handler that
  // calls run again finds a consistent state.
  for (const auto& [caption, key] : reports) report_(caption, key);
}

std::optional<std::u16string> StartWatch::failure(const Watched& watched,
                                                  const std::vector<platform::ProgramEnd>& ends) const {
  if (watched.failed) return start_failure_key(watched.kind, std::nullopt);
  for (const platform::ProgramEnd& end : ends) {
    // Only ends of this start's spawns count, and only those that failed within watch_ms. For
    // example, with after 4 and last 6, spawns 5 and 6 count, and a status of 0 or a run of 5000
    // ms or more is ignored.
    if (end.start <= watched.after || end.start > watched.last || end.ran_ms >= watch_ms || end.status == 0) continue;
    log() << "A started program ended at once with status " << end.status << "\n";
    return start_failure_key(watched.kind, end.status);
  }
  return std::nullopt;
}
