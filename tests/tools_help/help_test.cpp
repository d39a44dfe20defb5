// Every program of the build answers --help with its usage on standard
// output and exit status 0, and never takes "--help" for data: the role
// programs, whose roles are all set here to a program that leaves a mark,
// start nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/program_roles.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "support/run_program.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> programs() {
  const fs::path built(VANTORO_BINARY_DIR);
  std::vector<fs::path> found{built / "vantoro/vantoro"};
  for (const fs::path& folder : {built / "bin", built / "vantoro/system"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path& file = entry.path();
      // Plug-ins and libraries are no programs.
      const bool library = file.extension() == ".cpl" || file.extension() == ".so";
      if (entry.is_regular_file() && !library && access(file.c_str(), X_OK) == 0) found.push_back(file);
    }
  }
  return found;
}

TEST(EveryProgram, AnswersHelpWithItsUsage) {
  TempDir home;
  chmod(home.path().c_str(), 0700);
  ScopedRegistry registry;
  const fs::path mark = home / "started";
  for (const char16_t* role : {u"SMS", u"EMail", u"Tasks", u"Phone", u"Uninstall"})
    ASSERT_TRUE(write_string(kProgramsKey, role, u"touch " + from_utf8(mark.string())));
  const std::vector<fs::path> found = programs();
  EXPECT_GE(found.size(), 13u) << "the build makes at least the launcher, seven tools and five system programs";
  for (const fs::path& program : found) {
    RunOptions options;
    options.env = {"HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + home.path().string(),
                   "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
                   "XDG_STATE_HOME=" + (home / "state").string(), "VANTORO_REGISTRY=" + registry.path().string(),
                   "SDL_VIDEODRIVER=offscreen", "DISPLAY=", "WAYLAND_DISPLAY="};
    options.time_bound_ms = 20000;
    const std::string name = program.filename().string();
    const ProgramRun run = run_program({program.string(), "--help"}, options);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_NE(run.out.find("usage:"), std::string::npos) << name << " printed: " << run.out;
    EXPECT_NE(run.out.find(name), std::string::npos) << name << " printed: " << run.out;
    EXPECT_FALSE(fs::exists(mark)) << name << " started a program";
  }
}

}  // namespace
