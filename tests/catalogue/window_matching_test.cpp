/*
 * Checks how match_windows pairs running windows with program entries; the result is keyed by each
 * entry's lnk_path. The two builders fill only the fields matching reads. FakeFacts answers the
 * process questions from two maps that each test fills, so no real process is looked at. The
 * expected pairs show the kinds of identity that match a window: a launch record, a terminal's
 * descendants, an app id, a window class, or, for a window with no names, its executable when only
 * one entry uses it.
 */
#include <gtest/gtest.h>

#include "catalogue/window_matching.h"

namespace {

class FakeFacts final : public ProcessFacts {
 public:
  // Answers with the entry file recorded for pid, or an empty string when the pid has none, as for
  // the pid 0 of windows 1 and 6.
  std::string launched_file(int32_t pid) override {
    const auto it = launched.find(pid);
    return it == launched.end() ? std::string() : it->second;
  }
  // Ignores which pids are asked about and returns the whole children map, so every lookup sees
  // pid 60's bash and htop.
  std::map<int32_t, std::vector<std::u16string>> descendants(const std::vector<int32_t>&) override { return children; }

  // Keyed by pid; each value has the form of an entry's lnk_path.
  std::map<int32_t, std::string> launched;
  // Pid to the executables running below it, for a terminal that hosts a program.
  std::map<int32_t, std::vector<std::u16string>> children;
};

// Builds an entry whose lnk_path is /apps/<id>.desktop, the form the expected results use as keys;
// the id is widened byte by byte, so only ASCII ids come out as written.
ShortcutInfo program(const std::string& id, const std::u16string& exe, const std::string& wm_class = "",
                     bool terminal = false) {
  ShortcutInfo info;
  info.lnk_path = u"/apps/" + std::u16string(id.begin(), id.end()) + u".desktop";
  info.exe_path = exe;
  info.desktop_id = id;
  info.wm_class = wm_class;
  info.terminal = terminal;
  return info;
}

// Builds a window with a fixed title; pid 0 and an empty app id are the defaults for a window with
// nothing to trace.
platform::RunningWindow window(platform::WindowId id, const std::u16string& exe, const std::string& instance,
                               const std::string& klass, int32_t pid = 0, const std::string& app_id = "") {
  platform::RunningWindow w;
  w.window = id;
  w.title = u"t";
  w.program = exe;
  w.wm_instance = instance;
  w.wm_class = klass;
  w.app_id = app_id;
  w.pid = pid;
  return w;
}

// Real-shaped programs: two entries start xclock, one runs htop in a
// terminal, XTerm itself, a GTK application and one with StartupWMClass.
std::map<std::u16string, ShortcutInfo> programs() {
  return {
      {u"Clock With %U", program("xclock", u"/usr/bin/xclock")},
      {u"Party Time", program("party-time", u"/usr/bin/xclock")},
      {u"Htop", program("htop", u"/usr/bin/htop", "", true)},
      {u"XTerm", program("debian-xterm", u"/usr/bin/xterm")},
      {u"Files", program("org.gnome.Nautilus", u"/usr/bin/nautilus")},
      {u"Editor", program("editor", u"/usr/bin/editor-launcher", "RealEditor")},
      {u"Calculator", program("calc", u"/usr/bin/calc")},
  };
}

TEST(WindowMatching, WindowsGoToTheirEntryByIdentityNotByExecutable) {
  FakeFacts facts;
  facts.launched[40] = "/apps/party-time.desktop";  // started by us
  facts.launched[50] = "/apps/htop.desktop";        // the terminal we started for Htop
  facts.children[60] = {u"/usr/bin/bash", u"/usr/bin/htop"};
  const std::vector<platform::RunningWindow> windows = {
      window(1, u"/usr/bin/xclock", "xclock", "XClock"),
      window(2, u"/usr/bin/xclock", "xclock", "XClock", 40),
      window(3, u"/usr/bin/xterm", "xterm", "XTerm", 50),
      window(4, u"/usr/bin/xterm", "xterm", "XTerm", 60),  // a terminal someone else opened, running htop
      window(5, u"/usr/bin/nautilus", "nautilus", "Nautilus", 0, "org.gnome.Nautilus"),
      window(6, u"/opt/editor/bin/real", "realeditor", "RealEditor"),
      window(7, u"/usr/bin/calc", "", ""),  // no names at all: the executable
      window(8, u"/usr/bin/unknown", "unknown", "Unknown"),
  };
  // Window 1 goes to xclock and window 2 to Party Time through pid 40's record, although both run
  // /usr/bin/xclock. Window 4 goes to Htop through its descendants, window 5 through its app id,
  // and window 6 through the RealEditor class despite another executable. Window 7 has no names,
  // so it goes through /usr/bin/calc. Windows 3 and 8 and the XTerm entry appear in no pair.
  const std::map<std::u16string, platform::WindowId> expected = {
      {u"/apps/xclock.desktop", 1},     {u"/apps/party-time.desktop", 2}, {u"/apps/htop.desktop", 4},
      {u"/apps/org.gnome.Nautilus.desktop", 5}, {u"/apps/editor.desktop", 6}, {u"/apps/calc.desktop", 7},
  };
  EXPECT_EQ(match_windows(programs(), windows, facts), expected);
}

TEST(WindowMatching, AnExecutableShapedByTwoEntriesNamesNeither) {
  FakeFacts facts;
  std::map<std::u16string, ShortcutInfo> two = {{u"Clock", program("clock-a", u"/usr/bin/xclock")},
                                                {u"Party Time", program("clock-b", u"/usr/bin/xclock")}};
  // /usr/bin/xclock belongs to two entries, so a window known only by that executable is given to
  // neither; once one entry is erased, the same window is matched.
  EXPECT_TRUE(match_windows(two, {window(1, u"/usr/bin/xclock", "", "")}, facts).empty());
  two.erase(u"Party Time");
  EXPECT_EQ(match_windows(two, {window(1, u"/usr/bin/xclock", "", "")}, facts).size(), 1u);
}

}  // namespace
