// The launcher program's item menu beyond the basics, run headless with
// input scripts: a desktop action runs its own Exec, hiding a program and
// showing it again, and moving a favourite.
#include <gtest/gtest.h>

#include "base/file.h"
#include "base/utf.h"
#include "launcher_process.h"

namespace {

namespace fs = std::filesystem;

using ProgramItemMenuTest = ProgramFixture;

TEST_F(ProgramItemMenuTest, AnActionOfTheItemMenuRunsItsExec) {
  make_app();
  const fs::path program = work_.path() / "program";
  const fs::path action = work_.path() / "action";
  xdg_.add_application(xdg_.user_applications(), "editor.desktop", "Editor", "touch " + program.string(),
                       "Actions=new;\n[Desktop Action new]\nName=New Document\nExec=touch " + action.string() + "\n");
  // Run, New Document, Add to favourites, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithoutFavourites) + tap_entry(1)), 0) << last_output_;
  EXPECT_TRUE(eventually([&] { return fs::exists(action); }));
  EXPECT_FALSE(fs::exists(program));
}

TEST_F(ProgramItemMenuTest, HiddenProgramLeavesTheListAndComesBackFromTheSettings) {
  make_app();
  add_program("plain.desktop", "Plain", "true");
  // Beside the icon's picture, on its button.
  const int32_t icon_x = 8, icon_y = kFirstRowWithoutFavourites + 10;
  auto hidden_ini = [&] { return read_text(from_utf8((app() / "hidden.ini").string())).value_or(u"(none)"); };
  // Run, Add to favourites, Hide, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithoutFavourites) + tap_entry(2) + "wait 5\nscreenshot " +
                       file("hidden.png") + "\n"),
            0)
      << last_output_;
  EXPECT_NE(pixel_at(file("hidden.png"), icon_x, icon_y), 0x001F) << "no icon where Plain was";
  EXPECT_NE(hidden_ini().find(u"plain.desktop"), std::u16string::npos);
  // Main menu, Settings, Hidden programs, Plain; then Back.
  EXPECT_EQ(run_script("wait 12\nscreenshot " + file("still.png") + "\nkey SOFT_LEFT\nwait 5\n" + tap_entry(2) +
                       tap_entry(1) + tap_entry(0) + "key Backspace\nsettle\nscreenshot " + file("back.png") + "\n"),
            0)
      << last_output_;
  EXPECT_NE(pixel_at(file("still.png"), icon_x, icon_y), 0x001F) << "hidden after a new start";
  EXPECT_EQ(pixel_at(file("back.png"), icon_x, icon_y), 0x001F);
  EXPECT_EQ(hidden_ini(), u"");
}

}  // namespace
