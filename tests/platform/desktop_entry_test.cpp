/*
 * Tests for the desktop-entry parser: which localized key wins, which actions survive, how values,
 * lists and escapes are read, which texts are refused, when an entry is shown, and how the
 * application folders are scanned. The pure parsing tests pass locale keys directly. The locale,
 * scan and folder tests use an XdgFixture, which sets the environment and creates the folders.
 * kGerman serves as the parser's locale list and also as what user_locale_keys must give for a
 * German LANG.
 */
#include <gtest/gtest.h>

#include "platform/desktop_entries.h"
#include "support/xdg_fixture.h"

namespace platform {
namespace {

// Most specific first: language_COUNTRY@modifier, then language_COUNTRY, then language@modifier,
// then language alone.
const std::vector<std::string> kGerman = {"de_AT@euro", "de_AT", "de@euro", "de"};

// A refused text fails the test, but a default entry is still returned, so the caller's checks run
// on empty fields instead of calling value() on an empty optional.
DesktopEntry parse(const std::string& text, const std::vector<std::string>& locale = {}) {
  std::optional<DesktopEntry> entry = parse_desktop_entry(text, locale);
  EXPECT_TRUE(entry) << text;
  return entry.value_or(DesktopEntry{});
}

// With kGerman the order is de_AT@euro, de_AT, de@euro, de, then the plain key. The order of keys
// in the file never matters: the fourth case lists Name[de] before Name and still gives Deutsch.
// fr is not among the keys, so the plain Name wins.
TEST(DesktopEntryParser, NamePicksTheMostSpecificLocale) {
  const struct {
    const char* keys;
    const char16_t* expected;
  } cases[] = {
      {"Name=Plain\nName[de]=Deutsch\nName[de_AT]=Austria\n", u"Austria"},
      {"Name[de@euro]=Euro\nName=Plain\nName[de]=Deutsch\n", u"Euro"},
      {"Name=Plain\nName[fr]=Francais\n", u"Plain"},
      {"Name[de]=Deutsch\nName=Plain\n", u"Deutsch"},
      {"Name[de_AT@euro]=Best\nName[de_AT]=Austria\n", u"Best"},
  };
  // The group header is prepended because a key before any group is refused (see
  // RefusesWhatIsNotAnEntry).
  for (const auto& c : cases)
    EXPECT_EQ(parse(std::string("[Desktop Entry]\n") + c.keys, kGerman).name, c.expected) << c.keys;
}

TEST(DesktopEntryParser, ActionsInTheOrderActionsNamesThemEachFromItsGroup) {
  // Only two of the four ids named by Actions= survive: missing has no group and noexec has no
  // Exec. The unnamed group is left out as well, since Actions= does not name it. The survivors
  // come in Actions= order (private before window), not in the order of their groups.
  const DesktopEntry e = parse(
      "[Desktop Entry]\nName=Browser\nGenericName=Web Browser\nGenericName[de]=Webbrowser\nExec=browser %u\n"
      "Actions=private;window;missing;noexec;\n"
      "[Desktop Action window]\nName=New Window\nName[de]=Neues Fenster\nExec=browser --new-window\n"
      "[Desktop Action private]\nName=New Private Window\nExec=browser --private\nIcon=private\n"
      "[Desktop Action noexec]\nName=Nothing to run\n"
      "[Desktop Action unnamed]\nExec=browser --unnamed\n",
      kGerman);
  // The Exec keys in the action groups that come later must not overwrite the entry's own Exec.
  EXPECT_EQ(e.exec, "browser %u") << "an action's Exec is its own";
  EXPECT_EQ(e.generic_name, u"Webbrowser");
  ASSERT_EQ(e.actions.size(), 2u);
  EXPECT_EQ(e.actions[0].id, "private");
  EXPECT_EQ(e.actions[0].name, u"New Private Window");
  EXPECT_EQ(e.actions[0].exec, "browser --private");
  EXPECT_EQ(e.actions[0].icon, "private");
  EXPECT_EQ(e.actions[1].id, "window");
  EXPECT_EQ(e.actions[1].name, u"Neues Fenster");
  // A group that Actions= does not name is not offered.
  EXPECT_TRUE(parse("[Desktop Entry]\nName=A\n[Desktop Action x]\nName=X\nExec=x\n").actions.empty());
}

// Each variable set later here outranks the earlier ones: LC_MESSAGES beats LANG, and LC_ALL beats
// both. The codeset (.UTF-8) is dropped. LC_ALL=C gives no keys, so only the plain keys apply.
TEST(UserLocaleKeys, FollowTheEnvironmentMostSpecificFirst) {
  XdgFixture xdg;
  xdg.set_env("LANG", "de_AT.UTF-8@euro");
  EXPECT_EQ(user_locale_keys(), kGerman);
  xdg.set_env("LC_MESSAGES", "sr_RS@latin");
  EXPECT_EQ(user_locale_keys(), (std::vector<std::string>{"sr_RS@latin", "sr_RS", "sr@latin", "sr"}));
  xdg.set_env("LC_ALL", "C");
  EXPECT_TRUE(user_locale_keys().empty());
}

// This covers a comment before the group, a CRLF line end and spaces around '='. It also checks
// the escapes \s and \\, and \; keeping a semicolon inside one list item. A trailing ';' adds no
// empty item, and both "true" and "1" count as true.
TEST(DesktopEntryParser, ValuesListsAndEscapes) {
  const DesktopEntry e = parse(
      "# comment\n[Desktop Entry]\r\nType = Application\nName=A\\sB\\\\C\nExec=run \\\"x\\\"\n"
      "Categories=Settings;Hardware\\;X;\nNoDisplay=true\nHidden=false\nTerminal=1\n"
      "OnlyShowIn=Test;\nX-Flatpak=org.example.App\nKeywords=one;two\n"
      "[Desktop Action new]\nName=Action name\nExec=other\n");
  EXPECT_EQ(e.type, "Application");
  EXPECT_EQ(e.name, u"A B\\C");
  EXPECT_EQ(e.exec, "run \\\"x\\\"");  // Exec quoting is undone later, by split_exec
  EXPECT_EQ(e.categories, (std::vector<std::string>{"Settings", "Hardware;X"}));
  EXPECT_TRUE(e.no_display);
  EXPECT_FALSE(e.hidden);
  EXPECT_TRUE(e.terminal);
  EXPECT_EQ(e.only_show_in, std::vector<std::string>{"Test"});
  EXPECT_EQ(e.flatpak_id, "org.example.App");
  EXPECT_EQ(e.keywords, (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_TRUE(e.has_category("Settings"));
  // has_category compares whole items, so "Hardware" does not match the item "Hardware;X".
  EXPECT_FALSE(e.has_category("Hardware"));
}

// The refused texts are: empty text, a key before the first group, a first group other than
// Desktop Entry, an unclosed header, and text with no group at all.
TEST(DesktopEntryParser, RefusesWhatIsNotAnEntry) {
  for (const char* text : {"", "Name=x\n[Desktop Entry]\nName=y\n", "[Other]\n[Desktop Entry]\nName=y\n",
                           "[Desktop Entry\nName=x\n", "just text"})
    EXPECT_FALSE(parse_desktop_entry(text, {})) << text;
  // 1 << 20 is 1048576 comment bytes after a valid header, and this text must be refused too.
  EXPECT_FALSE(parse_desktop_entry("[Desktop Entry]\n" + std::string(1 << 20, '#'), {}));
}

TEST(DesktopEntryVisibility, FollowsTheShowRules) {
  const struct {
    const char* extra;
    bool shown;
  } cases[] = {
      {"", true},
      {"NoDisplay=true\n", false},
      {"Hidden=true\n", false},
      {"OnlyShowIn=Other;\n", false},
      {"OnlyShowIn=Other;Test;\n", true},
      {"NotShowIn=Test;\n", false},
      {"NotShowIn=Other;\n", true},
      {"TryExec=/nonexistent/program\n", false},
      {"TryExec=sh\n", true},
  };
  for (const auto& c : cases) {
    const DesktopEntry e = parse(std::string("[Desktop Entry]\nType=Application\nName=x\n") + c.extra);
    // The current desktop list is {"Test"}. OnlyShowIn needs Test among its items, NotShowIn hides
    // the entry when Test is named, and TryExec hides it when the program cannot be found.
    EXPECT_EQ(entry_is_shown(e, {"Test"}), c.shown) << c.extra;
  }
  // A well-formed Link entry is still not shown.
  EXPECT_FALSE(entry_is_shown(parse("[Desktop Entry]\nType=Link\nName=x\nURL=http://x\n"), {"Test"}));
}

// Folders are searched user first, then applications(0), then applications(1), and the first file
// of an id wins, so the user editor wins. The user's Hidden viewer masks the system viewer and is
// itself not listed. kde/tool.desktop gets the id kde-tool.desktop. The clock is left out by
// NotShowIn=Test. Unparsable files and files not ending in .desktop are skipped.
TEST(DesktopEntryScan, FirstFileOfAnIdWinsAndHiddenEntriesMaskOthers) {
  XdgFixture xdg;
  xdg.add_application(xdg.user_applications(), "editor.desktop", "User editor", "editor");
  xdg.add_application(xdg.applications(0), "editor.desktop", "System editor", "editor");
  xdg.add_application(xdg.user_applications(), "viewer.desktop", "Hidden viewer", "viewer", "Hidden=true\n");
  xdg.add_application(xdg.applications(1), "viewer.desktop", "System viewer", "viewer");
  xdg.add_application(xdg.applications(1), "kde/tool.desktop", "Tool", "tool");
  xdg.add_application(xdg.applications(1), "clock.desktop", "Clock", "clock", "NotShowIn=Test;\n");
  write_bytes(xdg.applications(0) / "broken.desktop", "not an entry");
  write_bytes(xdg.applications(0) / "notes.txt", "[Desktop Entry]\nType=Application\nName=Notes\nExec=x\n");

  std::vector<std::string> seen;
  // The UTF-16 name is narrowed one unit per char, which is enough for these ASCII names.
  for (const DesktopEntry& e : read_desktop_entries()) seen.push_back(e.id + "=" + std::string(e.name.begin(), e.name.end()));
  EXPECT_EQ(seen, (std::vector<std::string>{"editor.desktop=User editor", "kde-tool.desktop=Tool"}));
}

TEST(DesktopEntryScan, ApplicationFoldersFollowXdgDataDirs) {
  XdgFixture xdg;
  EXPECT_EQ(application_folders(),
            (std::vector<std::string>{xdg.user_applications().string(), xdg.applications(0).string(),
                                      xdg.applications(1).string()}));
  // Relative and empty entries are dropped, "applications" is appended to each remaining entry,
  // and the user folder stays first.
  xdg.set_env("XDG_DATA_DIRS", "relative/dir::/abs");
  EXPECT_EQ(application_folders(), (std::vector<std::string>{xdg.user_applications().string(), "/abs/applications"}));
}

}  // namespace
}  // namespace platform
