// vantoro-power run as a program, against a listening PowerMessager.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "device/power_messager.h"
#include "support/log_capture.h"
#include "support/run_program.h"
#include "support/test_paths.h"
#include "power_test_support.h"

namespace {

// The tool is run from the build tree, so SetUp stops early with a hint when the tool is missing.
const std::string tool = VANTORO_BINARY_DIR "/bin/vantoro-power";

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error
};

// The tool path becomes argv[0], ahead of the given arguments.
ToolRun run_tool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunOptions options;
  options.merge_err = true;  // the tool's messages in the order written
  const ProgramRun run = run_program(std::move(argv), options);
  return {run.status, run.out};
}

// A private folder of the test's own, where the listener records its queue.
class PowerToolTest : public ::testing::Test {
 protected:
  // runtime_ is declared before runtime_env_, so the folder exists before XDG_RUNTIME_DIR points
  // at it. Members are destroyed in reverse order, so the variable is restored before the folder
  // is removed.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(tool)) << "build the target vantoro-power first";
    chmod(runtime_.path().c_str(), 0700);
  }
  TempDir runtime_;
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
};

// The messager is destroyed when its block ends, before the log is searched. Each log line ends
// with the same bits text that power_bits_text gives, such as " M=64 " for message 0x40.
TEST_F(PowerToolTest, DeliversNotificationsToARunningListener) {
  ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
  LogCapture log;
  unattended_seen = 0;
  {
    PowerMessager messager;  // the launcher's own queue, recorded in the private folder
    ASSERT_TRUE(messager.start());
    ToolRun raw = run_tool({"0x40", "0", "on"});
    EXPECT_EQ(raw.status, 0) << raw.output;
    EXPECT_EQ(run_tool({"resume"}).status, 0);
    ToolRun unattended = run_tool({"unattended"});
    EXPECT_EQ(unattended.status, 0) << unattended.output;
    EXPECT_EQ(unattended.output, "");
    // unattended_seen is reset at the start of the test, so exactly one delivered "unattended"
    // record is expected.
    ASSERT_TRUE(eventually([] { return unattended_seen == 1; }));
  }
  std::string text = log.text();
  EXPECT_NE(text.find(" M=64 \n"), std::string::npos) << text;
  EXPECT_NE(text.find(" PBT_RESUME POWER_STATE_ON \n"), std::string::npos) << text;
  EXPECT_NE(text.find(" PBT_TRANSITION POWER_STATE_UNATTENDED \n"), std::string::npos) << text;
}

TEST_F(PowerToolTest, HelpAndClearErrors) {
  ToolRun help = run_tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: vantoro-power", 0), 0u) << help.output;

  // A bad argument exits with status 2 and a message that starts the output. With two arguments
  // the first must be a number, so "unattended now" fails as a number, while a lone "12" is taken
  // as a command.
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "no notification given"},
      {{"sleep"}, "unknown command \"sleep\""},
      {{"unattended", "now"}, "not a 32-bit number: \"unattended\""},
      {{"12"}, "unknown command \"12\""},
      {{"0x", "1"}, "not a 32-bit number: \"0x\""},
      {{"1", "4294967296"}, "not a 32-bit number: \"4294967296\""},
      {{"-1", "0"}, "not a 32-bit number: \"-1\""},
      {{"1", "2", "name", "more"}, "too many arguments"},
      {{"1", "2", std::string(132, 'x')}, "the name is longer than 131 characters"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_tool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.output.rfind(std::string("vantoro-power: ") + c.message + "\n", 0), 0u) << run.output;
  }

  // No messager runs in this test, so nothing is listening in the private folder and the tool
  // exits with status 1.
  ToolRun nobody = run_tool({"unattended"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.output, "vantoro-power: no launcher of this user is listening\n");
}

}  // namespace
