/*
 * Tests two things: reading one stat line into a ProcessEntry, and reading the live process table.
 * The first test builds lines from a head, the fixed middle fields and a start time, then checks
 * which lines parse and what pid, parent, state, name and start time come out. The second forks a
 * child that runs sleep and polls process_table until the child shows under that name. It then
 * checks the child's parent, owner and start time, and that an entry whose name no longer matches
 * reads back an empty program once the child has been killed and reaped.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/linux/processes/process_files.h"

namespace {

using platform::ProcessEntry;
using platform::parse_process_stat;

// After the name come 17 fields before the start time; some may be negative.
constexpr const char* kMiddle = " 1 1 0 -1 4194560 100 0 0 0 5 3 0 0 20 -2 1 0 ";

TEST(ProcessStat, NamesWithBlanksAndParenthesesAndDamagedLines) {
  // Each line is the head, the 17 middle fields, the start time, then two trailing fields and a
  // newline; for example "42 (foot) S 7" with "12345" gives a full line whose start time is 12345.
  const auto line = [](const std::string& head, const std::string& start) { return head + kMiddle + start + " 1000 99\n"; };
  struct Case {
    std::string text;
    bool parsed = false;
    pid_t pid = 0, parent = 0;
    char state = 0;
    std::string name = {};
    unsigned long long started = 0;
  };
  // The failing cases cover too few fields, a non-numeric pid, a name with no closing parenthesis,
  // empty text, and a parent of 99999999999, which is too large for a 32-bit pid_t.
  const Case cases[] = {
      {line("42 (foot) S 7", "12345"), true, 42, 7, 'S', "foot", 12345},
      {line("43 (a b) (c)) Z 1", "9"), true, 43, 1, 'Z', "a b) (c)", 9},
      {line("44 () R 0", "1"), true, 44, 0, 'R', "", 1},
      {"45 (short) S 1 2 3\n", false},
      {line("x (bad) S 1", "5"), false},
      {line("46 (noclose S 1", "5"), false},
      {"", false},
      {line("47 (big) S 99999999999", "5"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ProcessEntry> entry = parse_process_stat(c.text);
    // ASSERT_EQ returns from the whole test, so the first case whose parse result is wrong stops
    // the remaining cases.
    ASSERT_EQ(entry.has_value(), c.parsed);
    if (!entry) continue;
    EXPECT_EQ(entry->pid, c.pid);
    EXPECT_EQ(entry->parent, c.parent);
    EXPECT_EQ(entry->state, c.state);
    EXPECT_EQ(entry->command_name, c.name);
    EXPECT_EQ(entry->started, c.started);
  }
}

// The table lists a child of ours with its parent, owner and name, and the
// program of a process is read again once the pid names another process.
TEST(ProcessTable, ListsAChildWithItsParentOwnerAndProgram) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sleep", "sleep", "30", nullptr);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  std::optional<ProcessEntry> found;
  // Right after fork the child may not be listed yet, or may still carry this process's name until
  // execl runs, so the loop polls up to 200 times, 10 ms apart (about 2 s), until the name reads
  // sleep.
  for (int i = 0; i < 200 && (!found || found->command_name != "sleep"); ++i) {
    const auto table = platform::process_table();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ProcessEntry& e) { return e.pid == child; });
    found = it == table.end() ? std::nullopt : std::optional<ProcessEntry>(*it);
    usleep(10000);
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(found->parent, getpid());
  EXPECT_EQ(found->owner, getuid());
  EXPECT_EQ(found->command_name, "sleep");
  EXPECT_GT(found->started, 0u);
  EXPECT_EQ(platform::listed_process_program(*found), platform::process_program(child));
  ProcessEntry other = *found;
  // The changed name makes the entry disagree with what the pid now names, so the program has to
  // be read from the system again.
  other.command_name = "other";  // as after an exec
  kill(child, SIGKILL);
  // Reaping the child lets its pid leave the table before the empty result is checked.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(platform::listed_process_program(other), "") << "the ended process is read again, not remembered";
}

}  // namespace
