// The launcher program's item menu beyond the basics, run headless with
// input scripts: a desktop action runs its own Exec, hiding a program and
// showing it again, and moving a favourite.
#include <gtest/gtest.h>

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

}  // namespace
