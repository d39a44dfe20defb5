// The process a Wayland window's app id names, for ending a window that will
// not close: only one of our own, never a guess among several.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/linux/processes/process_files.h"
#include "support/eventually.h"
#include "support/test_paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ProcessForAppId : public ::testing::Test {
 protected:
  ~ProcessForAppId() override {
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // A sleeping program of ours under the given file name.
  pid_t start(const std::string& name) {
    const fs::path program = dir_ / name;
    if (!fs::exists(program)) fs::copy_file("/bin/sleep", program);
    const pid_t pid = fork();
    if (pid == 0) {
      execl(program.c_str(), name.c_str(), "600", nullptr);
      _exit(127);
    }
    started_.push_back(pid);
    EXPECT_TRUE(eventually_within([&] { return process_program(pid) == program.string(); }));
    return pid;
  }

  TempDir dir_;
  std::vector<pid_t> started_;
};

TEST_F(ProcessForAppId, TheOneProcessNamedByTheAppIdOrItsLastPart) {
  EXPECT_FALSE(process_for_app_id("org.example.Notekeeper"));
  const pid_t notes = start("notekeeper");
  EXPECT_EQ(process_for_app_id("org.example.Notekeeper"), notes);
  EXPECT_EQ(process_for_app_id("NOTEKEEPER"), notes);
  EXPECT_FALSE(process_for_app_id("org.example.Note"));
  EXPECT_FALSE(process_for_app_id(""));
  start("notekeeper");
  EXPECT_FALSE(process_for_app_id("notekeeper")) << "two candidates: none is chosen";
}

}  // namespace
}  // namespace platform
