/*
 * Tests the stream returned by log(). It writes UTF-16LE text with a byte order mark to a file
 * under XDG_STATE_HOME, in a folder and file named after the app path. The tests check how it
 * follows an on/off switch, shares the file with another holder of a lock, keeps pieces whole
 * across threads, and ends the program in fatal_error. The fixture fixes the app path and points
 * XDG_STATE_HOME at a temporary folder. TearDown removes the switch and turns logging off before
 * the folder goes away.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/file.h"
#include "base/paths.h"
#include "base/stopwatch.h"
#include "base/utf.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

namespace {

// Writes each code unit as two bytes, low byte first, to build the expected file contents.
std::string utf16le(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The value the installed switch reports; the test changes it between log calls.
std::atomic<bool> switch_on{false};
bool test_switch() { return switch_on.load(); }

class Log : public testing::Test {
 protected:
  void SetUp() override { set_app_path_for_testing(u"/opt/vantoro/vantoro-test"); }
  void TearDown() override {
    set_log_switch(nullptr);
    set_log_enabled(false);
    log();  // leaves no log open on a folder that goes away
    set_app_path_for_testing(get_app_path());
  }
  // The log's path: the state folder, then a folder and file named after the app path set in
  // SetUp.
  std::filesystem::path file() const { return state / "vantoro/vantoro-test.txt"; }
  std::string contents() const { return read_bytes(file()); }

  TempDir state;
  // Declared after state, so the variable names a folder that already exists. Members are
  // destroyed in reverse order, so the variable is handled before that folder is removed.
  ScopedEnv state_env{"XDG_STATE_HOME", state.path().c_str()};
};

TEST_F(Log, FollowsTheInstalledSwitchWithoutARestartAskingItAtMostOnceASecond) {
  switch_on = false;
  // With the switch off, the first log() writes nothing and creates no file.
  set_log_switch(&test_switch);
  log() << "unseen\n";
  EXPECT_FALSE(std::filesystem::exists(file()));

  switch_on = true;
  set_log_switch(&test_switch);  // asked again at the next call
  // Doubles come out with six decimals, so 0.015 reads 0.015000. The uint32 4000000000 and the
  // int64 -1 print with their own types.
  log() << "Tasks::Tasks " << int32_t{0} << " ts=" << 0.015 << "\n";
  log() << u"wide é " << "narrow \xE9 " << uint32_t{4000000000u} << ' ' << int64_t{-1} << " " << int32_t{-7}
        << "\n";
  const std::string expected =
      "\xFF\xFE" + utf16le(u"Tasks::Tasks 0 ts=0.015000\nwide é narrow \u00E9 4000000000 -1 -7\n");
  EXPECT_EQ(contents(), expected);
  // The log's folder gets owner-only permissions (perms::owner_all, 0700) and nothing for group or
  // others.
  EXPECT_EQ(std::filesystem::status(state / "vantoro").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // Switched off elsewhere: the log follows within a second, not at once.
  LogStream& old = log();
  switch_on = false;
  // The switch is off, but its last answer still holds within the second, so this line is still
  // written.
  log() << "within the second\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // After more than a second the switch is asked again, and this line is dropped.
  log() << "while off\n";
  old << "through a replaced log\n";  // goes nowhere, and is safe
  EXPECT_EQ(contents(), expected + utf16le(u"within the second\n"));

  switch_on = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  log() << "again\n";
  // Turned on again, the log starts a fresh file with its mark, and the earlier text is gone.
  EXPECT_EQ(contents(), "\xFF\xFE" + utf16le(u"again\n"));  // a new file
}

TEST_F(Log, AWriterThatFindsTheFileLockedOnlyAppends) {
  // Another process (a running launcher) holds the log open and locked.
  std::filesystem::create_directories(state / "vantoro");
  const std::string earlier = "\xFF\xFE" + utf16le(u"running instance\n");
  {
    std::ofstream(file(), std::ios::binary) << earlier;
  }
  File holder(from_utf8(file().string()), File::mode_append);
  // The lock is taken before the log first opens the file, so log() finds it locked.
  ASSERT_TRUE(holder.try_lock_exclusive());

  set_log_enabled(true);
  log() << "handed over\n";
  // Finding the lock, the log appends after the earlier text, with no new mark and no truncation.
  EXPECT_EQ(contents(), earlier + utf16le(u"handed over\n"));
  set_log_enabled(false);
  // This call after disabling lets the log close its file before the holder releases its lock.
  log();
  holder.close();

  // The sole writer starts the file afresh.
  set_log_enabled(true);
  log() << "alone\n";
  // With no lock held, the log truncates the file and writes a fresh mark.
  EXPECT_EQ(contents(), "\xFF\xFE" + utf16le(u"alone\n"));
}

TEST_F(Log, ThreadsKeepTheirPiecesWholeWhileTheSwitchFlips) {
  set_log_enabled(true);
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  // Three writers log three pieces per line in a loop. Meanwhile the main thread switches logging
  // on and off 20 times, each time followed by a log() call.
  for (int t = 0; t < 3; ++t)
    writers.emplace_back([&, t] {
      while (!done) log() << u"writer " << int32_t{t} << u" piece\n";
    });
  for (int flip = 0; flip < 20; ++flip) {
    set_log_enabled(flip % 2);
    log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  set_log_enabled(true);
  log();
  // Logging ends enabled, and the writers run 20 ms longer, so the final file holds some pieces.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  done = true;
  for (auto& writer : writers) writer.join();

  const std::string bytes = contents();
  ASSERT_GE(bytes.size(), 2u);
  // Every fresh start of the file writes the mark, so the file must begin with it.
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::u16string text;
  // Rebuilds the UTF-16 text from the little-endian byte pairs that follow the mark.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  // Pieces of one line may interleave with other threads' pieces, but each
  // piece is whole: the text is made only of these pieces.
  std::u16string rest = text;
  // Strips every occurrence of each piece in turn. Any partial piece or stray unit would remain in
  // rest.
  for (const char16_t* piece : {u"writer ", u"0", u"1", u"2", u" piece\n"}) {
    for (size_t at = rest.find(piece); at != std::u16string::npos; at = rest.find(piece))
      rest.erase(at, std::char_traits<char16_t>::length(piece));
  }
  EXPECT_EQ(rest, u"") << to_utf8(text.substr(0, 200));
}

TEST_F(Log, FatalErrorLogsFlushesAndFails) {
  set_log_enabled(true);
  // EXPECT_EXIT runs fatal_error in a child process. The child must exit with EXIT_FAILURE and
  // print "Gluck: ", the message, " @ " and the place. The parentheses are escaped for the regex.
  EXPECT_EXIT(fatal_error(u"get_app_path()", u"path is more then MAX_PATH long"),
              testing::ExitedWithCode(EXIT_FAILURE), "Gluck: path is more then MAX_PATH long @ get_app_path\\(\\)");
  // The parent finds the child's line in the file, so it was flushed before the exit.
  EXPECT_EQ(contents(), "\xFF\xFE" + utf16le(u"Gluck: path is more then MAX_PATH long @ get_app_path()\n"));
}

TEST(Stopwatch, EachLapMeasuresFromThePreviousOne) {
  Stopwatch watch;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // lap() returns seconds. A 30 ms sleep allows 0.029 as the lower bound, leaving room for timer
  // rounding.
  EXPECT_GE(watch.lap(), 0.029);
  EXPECT_LT(watch.lap(), 0.029);  // from the lap before, not from the start
}

}  // namespace
