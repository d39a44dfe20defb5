// vantoro-catalogue run as a program on a desktop of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_paths.h"
#include "support/xdg_fixture.h"

namespace {

namespace fs = std::filesystem;

ProgramRun run_tool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), VANTORO_BINARY_DIR "/bin/vantoro-catalogue");
  RunOptions options;
  options.merge_err = true;
  return run_program(std::move(arguments), options);
}

// A favourites file that cannot be written (here a folder stands in its
// place, which no save can replace) fails the change: exit status 1, and
// the lists show what the disk holds.
TEST(CatalogueTool, AFavouriteThatCannotBeSavedFailsAndIsNotShown) {
  XdgFixture desktop;
  const fs::path app = desktop.root() / "app";
  fs::create_directories(app / "system");
  desktop.add_application(desktop.user_applications(), "plain.desktop", "Plain", "true");
  const std::string key = (desktop.user_applications() / "plain.desktop").string();
  write_bytes(app / "tasks.ini" / "blocked", "");

  const ProgramRun refused = run_tool({"--app-folder", app.string(), "--add-favorite", key});
  EXPECT_EQ(refused.status, 1) << refused.out;
  EXPECT_NE(refused.out.find("the favourites file could not be written"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("favourites (0)"), std::string::npos) << refused.out;

  fs::remove_all(app / "tasks.ini");
  const ProgramRun saved = run_tool({"--app-folder", app.string(), "--add-favorite", key});
  EXPECT_EQ(saved.status, 0) << saved.out;
  EXPECT_NE(saved.out.find("favourites (1)"), std::string::npos) << saved.out;
}

}  // namespace
