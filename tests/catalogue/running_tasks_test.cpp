// The item menu's operations on running programs, and uninstalling.
#include <gtest/gtest.h>

#include "support/catalogue_fixture.h"
#include "support/scoped_env.h"
#include "catalogue/command_line.h"
#include "catalogue/config_service.h"
#include "base/paths.h"
#include "catalogue/program_roles.h"
#include "platform/registry.h"
#include "catalogue/running_tasks.h"
#include "support/argv_recorder.h"

namespace {

using Args = std::vector<std::string>;

// Builds a running task as the menu sees it. Window 0 counts as no window: terminate fails and
// switching starts the program.
CatalogueItem item(const std::u16string& name, platform::WindowId window) {
  CatalogueItem task;
  task.name = name;
  task.window = window;
  return task;
}

// The program name has the five XML special characters escaped, a control character and an
// unpaired surrogate replaced with U+FFFD, and a valid surrogate pair kept.
TEST(ProvisioningDocument, NamesAreEscapedForXml) {
  EXPECT_EQ(provisioning_document(u"ORBA Vantoro"),
            u"<wap-provisioningdoc><characteristic type=\"UnInstall\"><characteristic type=\"ORBA Vantoro\">"
            u"<parm name=\"uninstall\" value=\"1\"/></characteristic></characteristic></wap-provisioningdoc>");
  const struct {
    const char16_t* name;
    const char16_t* inserted;
  } cases[] = {
      {u"Tom & \"Jerry\"", u"Tom &amp; &quot;Jerry&quot;"},
      {u"<a>'b'", u"&lt;a&gt;&apos;b&apos;"},
      {u"bell\x07", u"bell\xFFFD"},
      {u"\xD83D\xDE00 \xD800", u"\xD83D\xDE00 \xFFFD"},
  };
  for (const auto& c : cases) {
    const std::u16string document = provisioning_document(c.name);
    // Only the inserted type attribute is searched for; the rest of the document is checked once,
    // by the exact comparison above.
    EXPECT_NE(document.find(u"type=\"" + std::u16string(c.inserted) + u"\">"), std::u16string::npos)
        << to_utf8(c.name);
  }
}

TEST(RunningTasks, CloseTerminateAliveAndSwitchGoThroughTheWindowList) {
  CatalogueFixture f;
  f.windows().add(7, u"/bin/app");
  // An item carrying the launcher's own name ends in quitting rather than a close request for
  // window 7.
  EXPECT_EQ(close_task(item(u"Vantoro", 7)), CloseAction::quit_launcher);
  EXPECT_TRUE(f.windows().closed.empty());  // the launcher never closes itself through its window
  // Other programs get a close request and the caller waits; the fake window list records the
  // request.
  EXPECT_EQ(close_task(item(u"App", 7)), CloseAction::wait_for_close);
  EXPECT_EQ(f.windows().closed, std::set<platform::WindowId>{7});
  EXPECT_TRUE(task_alive(item(u"App", 7)));
  EXPECT_TRUE(switch_to_task(item(u"App", 7)));
  EXPECT_EQ(f.windows().activated, std::set<platform::WindowId>{7});
  EXPECT_TRUE(terminate_task(item(u"App", 7)));
  EXPECT_FALSE(task_alive(item(u"App", 7)));
  EXPECT_FALSE(terminate_task(item(u"App", 7)));  // gone already
  // Window 0 has nothing to terminate.
  EXPECT_FALSE(terminate_task(item(u"App", 0)));
}

TEST(RunningTasks, SwitchingToAProgramThatDoesNotRunStartsIt) {
  CatalogueFixture f;
  const auto record = f.xdg().root() / "argv";
  ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
  CatalogueItem task = item(u"App", 0);
  task.path = from_utf8(recording_program());
  task.arguments = u"cplmain.cpl,16";
  // With no window, switching starts path, and arguments is passed as a single argument.
  EXPECT_TRUE(switch_to_task(task));
  EXPECT_EQ(recorded_arguments(record), (Args{recording_program(), "cplmain.cpl,16"}));
}

TEST(Uninstall, WithoutTheServiceTheUninstallerGetsTheNameAsItsOneArgument) {
  CatalogueFixture f;
  const auto record = f.xdg().root() / "argv";
  ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
  set_app_path_for_testing(from_utf8((f.app() / "Vantoro").string()));
  std::filesystem::create_symlink(recording_program(), f.system_folder() / "vantoro-uninstall");
  CatalogueItem task = item(u"App", 0);
  task.uninstall_name = u"Example \"App\" 2";
  // No ConfigService command is configured, so uninstalling falls back to vantoro-uninstall in the
  // system folder.
  EXPECT_FALSE(config_service_available());
  EXPECT_FALSE(uninstall_task(task));  // no waiter: the uninstaller was started
  // The name arrives as one argument, quotes included.
  EXPECT_EQ(recorded_arguments(record), (Args{(f.system_folder() / "vantoro-uninstall").string(), "Example \"App\" 2"}));
}

TEST(Uninstall, TheServiceGetsTheDocumentAndItsAnswerIsTheResult) {
  CatalogueFixture f;
  // cat echoes the document back, so the answer equals what was sent.
  write_string(kProgramsKey, u"ConfigService", u"cat");
  EXPECT_TRUE(config_service_available());
  EXPECT_TRUE(uninstall_task(item(u"App", 0)));  // the caller shows the waiter
  std::optional<std::u16string> answer;
  EXPECT_EQ(process_config_xml(provisioning_document(u"A&B"), kConfigFlagProcess, answer), kResultOk);
  EXPECT_EQ(answer, provisioning_document(u"A&B"));
  const auto record = f.xdg().root() / "argv";
  ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
  ScopedEnv with_input("VANTORO_RECORD_STDIN", "1");
  write_string(kProgramsKey, u"ConfigService", quote_argument(from_utf8(recording_program())) + u" --remove");
  // start_uninstall runs the service command on a worker. join() is called before running() and
  // end() are read, so the checks see the finished run.
  UninstallWorker worker;
  ASSERT_TRUE(worker.start_uninstall(u"A&B"));
  worker.join();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(worker.end(), platform::RemovalEnd::removed);
  // The recorded list ends with the document, showing the service received it along with its
  // --remove argument.
  EXPECT_EQ(recorded_arguments(record),
            (Args{recording_program(), "--remove", "", to_utf8(provisioning_document(u"A&B"))}));
  // A failing service makes both the direct call and the worker report failure.
  write_string(kProgramsKey, u"ConfigService", u"false");
  EXPECT_EQ(uninstall_by_xml(u"x"), kResultFailed);
  ASSERT_TRUE(worker.start_uninstall(u"x"));
  worker.join();
  EXPECT_EQ(worker.end(), platform::RemovalEnd::failed);
}

}  // namespace
