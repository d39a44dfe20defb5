/*
 * These tests cover turning shortcut text into a program and its arguments. resolve_shortcut_text
 * drops the count before '#', keeps a quoted target whole and follows ':' aliases through a
 * supplied look-up. target_program maps a name to a file on this system. shortcut_exe_path reads a
 * shortcut file, follows aliases stored in the registry and gives a lower-case program path.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/scoped_env.h"
#include "platform/registry.h"
#include "catalogue/shortcut_target.h"
#include "base/utf.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

TEST(ShortcutTarget, FollowsQuotesAndAliases) {
  const std::map<std::u16string, std::u16string> aliases = {
      {u":clock", u":alarm?x"}, {u":alarm", u"\"\\Windows\\clock.exe\" -alarm"}, {u":self", u":self"}};
  // Looks the alias up in the map; an unknown alias yields nullopt.
  const AliasLookup lookup = [&](const std::u16string& alias) -> std::optional<std::u16string> {
    const auto it = aliases.find(alias);
    if (it == aliases.end()) return std::nullopt;
    return it->second;
  };
  // Traced: :clock?tab=2 looks up :clock, whose value :alarm?x looks up :alarm, and that quoted
  // path with -alarm is the result, so each ?… part is dropped. The count before '#' is not
  // checked against the text's length, and trailing CR LF is stripped. An unclosed quote is split
  // at the blank with the quote kept.
  const struct {
    const char16_t* text;
    const char16_t* target;
    const char16_t* arguments;
  } cases[] = {
      {u"23#\\Windows\\app.exe -x y", u"\\Windows\\app.exe", u"-x y"},
      {u"40#\"\\Program Files\\My App\\app.exe\"  -x", u"\\Program Files\\My App\\app.exe", u"-x"},
      {u"9#app\r\n", u"app", u""},
      {u"20#:clock?tab=2", u"\\Windows\\clock.exe", u"-alarm"},
      {u"20#:missing", u"", u""},
      {u"20#:self", u"", u""},  // an alias that names itself ends, empty
      {u"no hash here", u"", u""},
      {u"5#\"unclosed quote", u"\"unclosed", u"quote"},
      {u"#", u"", u""},
  };
  for (const auto& c : cases) {
    const ShortcutTarget target = resolve_shortcut_text(c.text, lookup);
    EXPECT_EQ(target.target, c.target) << to_utf8(c.text);
    EXPECT_EQ(target.arguments, c.arguments) << to_utf8(c.text);
  }
}

TEST(ShortcutTarget, ProgramOnThisSystem) {
  TempDir dir;
  write_bytes(dir / "bin/Tool", "");
  std::filesystem::permissions(dir / "bin/Tool", std::filesystem::perms::owner_all);
  std::filesystem::create_symlink(dir / "bin/Tool", dir / "bin/link");
  // PATH holds only the test's bin folder, so found names come from it. Other names fall back to
  // /Windows/, with backslashes turned into slashes.
  ScopedEnv path("PATH", (dir / "bin").c_str());
  const std::u16string tool = from_utf8((dir / "bin/Tool").string());
  EXPECT_EQ(target_program(u"Tool"), tool);
  EXPECT_EQ(target_program(u"link"), tool);  // links resolved
  EXPECT_EQ(target_program(u"Absent.exe"), u"/Windows/Absent.exe");
  EXPECT_EQ(target_program(u"\\Program Files\\x.exe"), u"/Program Files/x.exe");
  EXPECT_EQ(target_program(u""), u"");
}

TEST(ShortcutTarget, ExePathFollowsRegistryAliasesAndIsLowerCase) {
  ScopedRegistry reg;
  TempDir dir;
  write_string(u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSCALC", u"1", u":MSCALC2");
  write_string(u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSCALC2", u"1", u"Calc.EXE");
  // calc.lnk is written in 16-bit form and none.lnk in 8-bit form, so both forms of shortcut text
  // are read. PATH points nowhere, so the alias chain ends in the /windows/ fallback, lower-cased.
  write_bytes(dir / "calc.lnk", "\xFF\xFE" + std::string("2\0#\0:\0M\0S\0C\0A\0L\0C\0", 18));
  write_bytes(dir / "none.lnk", "12#:NOALIAS");
  ScopedEnv path("PATH", "/nonexistent");
  EXPECT_EQ(shortcut_exe_path(from_utf8((dir / "calc.lnk").string())), u"/windows/calc.exe");
  EXPECT_EQ(shortcut_exe_path(from_utf8((dir / "none.lnk").string())), u"");
  EXPECT_EQ(shortcut_exe_path(from_utf8((dir / "missing.lnk").string())), u"");
}

}  // namespace
