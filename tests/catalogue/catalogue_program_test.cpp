// vantoro-catalogue run as a program on a private X server: the running
// marks come from the windows' identity, not from their executable.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/catalogue_fixture.h"
#include "support/run_program.h"
#include "support/xvfb_server.h"

extern char** environ;

namespace {

// The line the tool prints for a program, or empty.
std::string line_of(const std::string& output, const std::string& name) {
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (line.size() > 7 && line.compare(7, name.size() + 2, name + "  ") == 0) return line;
    start = end + 1;
  }
  return {};
}

TEST(CatalogueProgram, RunningMarkByWindowClassUnderX11) {
  CatalogueFixture f;
  XvfbServer x;
  ASSERT_TRUE(x.started());
  x.enter();
  XdgFixture& xdg = f.xdg();
  // Two entries start the same program; only the window's class tells which runs.
  xdg.add_application(xdg.applications(0), "clock.desktop", "Clock", "/usr/bin/xmessage -name clockapp tick",
                      "StartupWMClass=clockapp\n");
  xdg.add_application(xdg.applications(0), "party.desktop", "Party Time", "/usr/bin/xmessage -name party tock");
  pid_t client = 0;
  const char* argv[] = {"/usr/bin/xmessage", "-name", "clockapp", "started elsewhere", nullptr};
  ASSERT_EQ(posix_spawn(&client, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  const std::vector<std::string> tool = {std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-catalogue", "--app-folder",
                                         f.app().string()};
  std::string output;
  for (int i = 0; i < 100 && line_of(output, "Clock").find("-R--") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    output = run_program(tool).out;
  }
  kill(client, SIGTERM);
  waitpid(client, nullptr, 0);
  EXPECT_EQ(line_of(output, "Clock").substr(0, 6), "  -R--") << output;
  EXPECT_EQ(line_of(output, "Party Time").substr(0, 6), "  ----") << output;
}

}  // namespace
