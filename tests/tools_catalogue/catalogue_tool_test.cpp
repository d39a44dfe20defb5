// vantoro-catalogue run as a program on a desktop of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "support/xdg_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs the tool with files that cannot grow past `file_bytes` (a full disk);
// its output goes through a pipe, which the limit does not touch.
ToolRun run_on_full_disk(const std::vector<std::string>& arguments, rlim_t file_bytes) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    const rlimit limit{file_bytes, file_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as on a full disk
    std::vector<char*> argv{const_cast<char*>(VANTORO_BINARY_DIR "/bin/vantoro-catalogue")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  ToolRun run;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(got));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CatalogueTool, AFavouriteThatCannotBeSavedFailsAndIsNotShown) {
  XdgFixture desktop;
  const fs::path app = desktop.root() / "app";
  fs::create_directories(app / "system");
  desktop.add_application(desktop.user_applications(), "plain.desktop", "Plain", "true");
  const std::string key = (desktop.user_applications() / "plain.desktop").string();
  const std::vector<std::string> add = {"--app-folder", app.string(), "--add-favorite", key};
  ASSERT_EQ(run_on_full_disk({"--app-folder", app.string()}, RLIM_INFINITY).status, 0) << "the caches are written";

  const ToolRun full = run_on_full_disk(add, 0);
  EXPECT_EQ(full.status, 1) << full.output;
  EXPECT_NE(full.output.find("the favourites file could not be written"), std::string::npos) << full.output;
  EXPECT_NE(full.output.find("favourites (0)"), std::string::npos) << full.output;
  // The next run sees what the disk holds: no favourite.
  const ToolRun next = run_on_full_disk({"--app-folder", app.string()}, RLIM_INFINITY);
  EXPECT_NE(next.output.find("favourites (0)"), std::string::npos) << next.output;

  const ToolRun room = run_on_full_disk(add, RLIM_INFINITY);
  EXPECT_EQ(room.status, 0) << room.output;
  EXPECT_NE(room.output.find("favourites (1)"), std::string::npos) << room.output;
}

}  // namespace
