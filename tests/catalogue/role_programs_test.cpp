// The system programs that stand for the phone's programs: the configured
// program, else the desktop's default handler, else a clear refusal.
#include <gtest/gtest.h>

#include "support/catalogue_fixture.h"
#include "support/scoped_env.h"
#include "catalogue/command_line.h"
#include "catalogue/program_roles.h"
#include "platform/registry.h"
#include "platform/process_launcher.h"
#include "support/argv_recorder.h"

namespace {

using Args = std::vector<std::string>;

// The fixture runs the built role programs as child processes. The recorder's log file and the
// registry file are passed through the environment, so each child sees the test's settings.
class RoleProgramsTest : public ::testing::Test {
 protected:
  // f_ is declared first, so its folders exist before record_ and the registry path are taken from
  // it.
  RoleProgramsTest()
      : record_(f_.xdg().root() / "argv"),
        record_env_("VANTORO_RECORD_ARGV", record_.c_str()),
        registry_env_("VANTORO_REGISTRY", f_.registry().path().c_str()) {}

  // Returns the child's exit status; its output is collected and ignored.
  std::optional<int> run(const std::string& role, const Args& args = {}) {
    Args argv{std::string(VANTORO_BINARY_DIR) + "/vantoro/system/vantoro-" + role};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    return platform::run_program(argv, "", output);
  }
  std::optional<Args> recorded() { return recorded_arguments(record_); }
  void configure(const std::u16string& role, const std::u16string& arguments) {
    // The stored command line is the quoted recorder path followed by the arguments, which
    // therefore start with a blank.
    write_string(kProgramsKey, role, quote_argument(from_utf8(recording_program())) + arguments);
  }

  CatalogueFixture f_;
  std::filesystem::path record_;
  ScopedEnv record_env_;
  ScopedEnv registry_env_;
};

TEST_F(RoleProgramsTest, RunTheConfiguredProgram) {
  configure(u"Phone", u" --dial");
  EXPECT_EQ(run("phone"), 0);
  EXPECT_EQ(recorded(), (Args{recording_program(), "--dial"}));
  // The log is removed so that the next recorded() shows only the next run.
  std::filesystem::remove(record_);
  configure(u"Uninstall", u" --remove");
  EXPECT_EQ(run("uninstall", {"Example \"App\" 2"}), 0);
  EXPECT_EQ(recorded(), (Args{recording_program(), "--remove", "Example \"App\" 2"}));
  // Exit statuses seen here: 0 for a started program, 2 for uninstall without a name, and 127 when
  // the configured program does not exist.
  EXPECT_EQ(run("uninstall"), 2);  // the name is required
  write_string(kProgramsKey, u"Tasks", u"/nonexistent/monitor");
  EXPECT_EQ(run("tasks", {"tasks"}), 127);
}

TEST_F(RoleProgramsTest, FallBackToTheDesktopsDefaultHandler) {
  XdgFixture& xdg = f_.xdg();
  xdg.add_application(xdg.applications(0), "texts.desktop", "Texts", recording_program() + " --texts %u",
                      "MimeType=x-scheme-handler/sms;\n");
  xdg.add_application(xdg.applications(0), "chat.desktop", "Chat", recording_program() + " --chat %u",
                      "MimeType=x-scheme-handler/sms;\n");
  // Both entries handle sms and mimeapps.list picks chat, so --chat is run with the bare scheme
  // sms: in place of %u.
  write_bytes(xdg.home() / ".config/mimeapps.list", "[Default Applications]\nx-scheme-handler/sms=chat.desktop;\n");
  EXPECT_EQ(run("messaging", {"-service", "SMS"}), 0);
  EXPECT_EQ(recorded(), (Args{recording_program(), "--chat", "sms:"}));
  std::filesystem::remove(record_);
  xdg.add_application(xdg.applications(1), "mail.desktop", "Mail", recording_program() + " %U",
                      "MimeType=text/plain;x-scheme-handler/mailto;\n");
  // Without -service SMS, the messaging role takes the mailto handler instead.
  EXPECT_EQ(run("messaging"), 0);
  EXPECT_EQ(recorded(), (Args{recording_program(), "mailto:"}));
  std::filesystem::remove(record_);
  xdg.add_application(xdg.applications(1), "monitor.desktop", "Monitor", recording_program() + " --monitor",
                      "Categories=GTK;System;Monitor;\n");
  // No program is configured for tasks, so an entry in the Monitor category is started.
  EXPECT_EQ(run("tasks", {"tasks"}), 0);
  EXPECT_EQ(recorded(), (Args{recording_program(), "--monitor"}));
}

TEST_F(RoleProgramsTest, SayClearlyWhenNothingIsSetUp) {
  // With nothing configured, each role exits with 2 and starts nothing, so no log file appears.
  for (const char* role : {"phone", "messaging", "tasks"}) EXPECT_EQ(run(role), 2) << role;
  EXPECT_EQ(run("uninstall", {"name"}), 2);
  EXPECT_FALSE(std::filesystem::exists(record_));
}

}  // namespace
