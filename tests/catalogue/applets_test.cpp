// Settings applets from control-panel plug-ins, the built-in look-ups, the
// shipped plug-ins and the control panel program.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <tuple>

#include "support/catalogue_fixture.h"
#include "support/scoped_env.h"
#include "platform/process_launcher.h"
#include "support/argv_recorder.h"

namespace {

using Names = std::vector<std::u16string>;
namespace fs = std::filesystem;

// The build's system folder; each test copies the shipped plug-ins and the control panel program
// from here into its fixture.
const fs::path kSystem = fs::path(VANTORO_BINARY_DIR) / "vantoro/system";

// Lists each applet as name=id, in the order applets() yields them, which is by name in these
// tests.
std::vector<std::u16string> ids(const Catalogue& tasks) {
  std::vector<std::u16string> result;
  for (const auto& [name, applet] : tasks.applets()) result.push_back(name + u"=" + applet.id);
  return result;
}

TEST(Applets, AppletsWithoutAnIconAreLeftOut) {
  CatalogueFixture f;
  f.add_plugin("test_applets.cpl", "Test_Applets.cpl");
  const auto tasks = f.build();
  // Applet 1 has no icon and is absent. An id is the library's file name in lower case
  // (Test_Applets.cpl gives test_applets.cpl), a comma and the applet number.
  EXPECT_EQ(ids(*tasks), (Names{u"Alpha=test_applets.cpl,0", u"Gamma=test_applets.cpl,2"}));
  EXPECT_EQ(tasks->settings_list().at(0).icon.size(), Point(16, 16));
  // The build also writes applets.txt to the app folder: the UTF-16LE mark, then one line per
  // applet with its name, a tab and its id.
  std::u16string expected = u"Alpha\ttest_applets.cpl,0\nGamma\ttest_applets.cpl,2\n";
  std::string bytes = "\xFF\xFE";
  // Every character here is ASCII, so its UTF-16LE form is the byte followed by a zero.
  for (char16_t c : expected) bytes += {static_cast<char>(c), '\0'};
  EXPECT_EQ(read_bytes(f.app() / "applets.txt"), bytes);
}

TEST(Applets, LaterLibraryWinsAndBrokenLibrariesAreSkipped) {
  CatalogueFixture f;
  f.add_plugin("test_applets.cpl", "a.cpl");
  f.add_plugin("test_applets.cpl", "b.cpl");
  f.add_plugin("test_applets_old.cpl", "c_old.cpl");  // another interface version
  write_bytes(f.system_folder() / "d_garbage.cpl", "not a library");
  fs::create_directories(f.system_folder() / "e_folder.cpl");
  f.add_plugin("test_applets.cpl", "sub/f.cpl");  // sub-folders are not searched
  const auto tasks = f.build();
  // Only b.cpl's applets remain. The same plug-in under a.cpl is replaced by the later library,
  // and the old-version plug-in, the non-library, the folder named .cpl and the library in a
  // sub-folder add nothing.
  EXPECT_EQ(ids(*tasks), (Names{u"Alpha=b.cpl,0", u"Gamma=b.cpl,2"}));
}

// The start reads the applets on a thread of its own. The shipped plug-ins
// carry their own registry code; once the loader really unloads one (the
// next library closed on the user-interface thread lets it), nothing of it
// may be left to run when the program ends.
TEST(Applets, APluginReadOnAnotherThreadLeavesNothingToRunAtTheEnd) {
  CatalogueFixture f;
  fs::copy_file(kSystem / "cplmain.cpl", f.system_folder() / "cplmain.cpl");
  fs::copy_file(kSystem / "desktop.cpl", f.system_folder() / "desktop.cpl");
  // The check runs in a child process, so a crash at exit reaches the parent as a signal instead
  // of ending the test program.
  const pid_t child = fork();
  if (child == 0) {
    std::unique_ptr<Catalogue> tasks;
    // Reads the applets on a separate thread and joins it before going on.
    std::thread([&] { tasks = Catalogue::without_lists(f.files()); }).join();
    const bool read = tasks && !tasks->applets().empty();
    tasks.reset();
    void* other = dlopen((fs::path(VANTORO_BINARY_DIR) / "tests/cpl/test_applets.cpl").c_str(), RTLD_NOW);
    if (other) dlclose(other);
    // Exits with 3 when no applets were read or the other library failed to open. std::exit runs
    // the static destructors and exit handlers, where anything left over from the unloaded plug-in
    // would be called.
    std::exit(read && other ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal fails the test, and the signal number is reported.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Applets, BuiltInLookUpsTakeTheFirstMatchInNameOrder) {
  CatalogueFixture f;
  auto tasks = f.build();
  std::u16string id = u"unchanged";
  // With no plug-ins each look-up fails and leaves id as it was.
  EXPECT_FALSE(tasks->find_clock_applet(id));
  EXPECT_FALSE(tasks->find_phone_applet(id));
  EXPECT_FALSE(tasks->find_power_applet(id));
  EXPECT_EQ(id, u"unchanged");

  fs::copy_file(kSystem / "cplmain.cpl", f.system_folder() / "cplmain.cpl");
  tasks->rebuild();
  // cplmain.cpl provides Clock as applet 16, Phone and network as 20, and Power as 3.
  EXPECT_EQ(ids(*tasks), (Names{u"Clock=cplmain.cpl,16", u"Phone and network=cplmain.cpl,20", u"Power=cplmain.cpl,3"}));
  EXPECT_TRUE(tasks->find_clock_applet(id));
  EXPECT_EQ(id, u"cplmain.cpl,16");
  EXPECT_TRUE(tasks->find_phone_applet(id));
  EXPECT_EQ(id, u"cplmain.cpl,20");
  EXPECT_TRUE(tasks->find_power_applet(id));
  EXPECT_EQ(id, u"cplmain.cpl,3");

  // The power look-up takes the first match in name order. This library's first applet, Alpha,
  // sorts before Power, so its id wins.
  f.add_plugin("test_applets.cpl", "powerg.cpl");  // "Alpha" comes before "Power"
  tasks->rebuild();
  EXPECT_TRUE(tasks->find_power_applet(id));
  EXPECT_EQ(id, u"powerg.cpl,0");
}

TEST(Applets, DesktopPluginOffersTheSettingsPanels) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  // Only entries with Settings among their categories become desktop.cpl panels; the editor stays
  // in the applications list. The panels are numbered here in file name order, a-sound before
  // z-display.
  xdg.add_application(xdg.applications(0), "z-display.desktop", "Display", "display", "Categories=Settings;\n");
  xdg.add_application(xdg.applications(1), "a-sound.desktop", "Sound", "sound", "Categories=Settings;Audio;\n");
  xdg.add_application(xdg.applications(1), "editor.desktop", "Editor", "editor", "Categories=Utility;\n");
  fs::copy_file(kSystem / "desktop.cpl", f.system_folder() / "desktop.cpl");
  const auto tasks = f.build();
  EXPECT_EQ(ids(*tasks), (Names{u"Display=desktop.cpl,1", u"Sound=desktop.cpl,0"}));
  EXPECT_EQ(names_of(tasks->applications_list()), Names{u"Editor"});
}

// Cached ids and favourites name a panel by its number: adding or removing
// panels must not move the others.
TEST(Applets, DesktopPanelsKeepTheirNumbersAcrossScans) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  xdg.add_application(xdg.applications(0), "display.desktop", "Display", "display", "Categories=Settings;\n");
  xdg.add_application(xdg.applications(0), "sound.desktop", "Sound", "sound", "Categories=Settings;\n");
  fs::copy_file(kSystem / "desktop.cpl", f.system_folder() / "desktop.cpl");
  const auto tasks = f.build();
  // On the first scan, panels are numbered in file name order.
  EXPECT_EQ(ids(*tasks), (Names{u"Display=desktop.cpl,0", u"Sound=desktop.cpl,1"}));
  xdg.add_application(xdg.applications(0), "aaa.desktop", "Accounts", "accounts", "Categories=Settings;\n");
  fs::remove(xdg.applications(0) / "sound.desktop");
  tasks->rebuild();
  // The new panel takes the next number, 2, although it sorts first. Sound's number is not reused
  // for it.
  EXPECT_EQ(ids(*tasks), (Names{u"Accounts=desktop.cpl,2", u"Display=desktop.cpl,0"}));
  xdg.add_application(xdg.applications(0), "sound.desktop", "Sound", "sound", "Categories=Settings;\n");
  tasks->rebuild();
  // Sound comes back with its old number, 1.
  EXPECT_EQ(ids(*tasks), (Names{u"Accounts=desktop.cpl,2", u"Display=desktop.cpl,0", u"Sound=desktop.cpl,1"}));
}

TEST(Applets, DesktopPanelsNamedLikeBuiltInAppletsDoNotHideThem) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  // Gives the desktop plug-in panels with the same names as the cplmain.cpl applets.
  for (const char* name : {"Power", "Clock", "Phone and network"})
    xdg.add_application(xdg.applications(0), std::string(name) + ".desktop", name, "panel", "Categories=Settings;\n");
  fs::copy_file(kSystem / "cplmain.cpl", f.system_folder() / "cplmain.cpl");
  fs::copy_file(kSystem / "desktop.cpl", f.system_folder() / "desktop.cpl");
  const auto tasks = f.build();
  std::u16string id;
  EXPECT_TRUE(tasks->find_clock_applet(id));
  EXPECT_TRUE(tasks->find_phone_applet(id));
  EXPECT_TRUE(tasks->find_power_applet(id));
  // The look-ups still return the cplmain.cpl ids; the last call leaves the power applet's id.
  EXPECT_EQ(id, u"cplmain.cpl,3");
}

class ControlPanelTest : public ::testing::Test {
 protected:
  // Each test gets its own copy of the control panel program in the fixture's system folder.
  ControlPanelTest() { fs::copy_file(kSystem / "vantoro-control-panel", f_.system_folder() / "vantoro-control-panel"); }
  // Runs the program with the id as its only argument and returns what run_program reports, which
  // the tests compare with exit statuses; the output is discarded.
  std::optional<int> open(const std::string& id) {
    std::string output;
    return platform::run_program({(f_.system_folder() / "vantoro-control-panel").string(), id}, "", output);
  }
  CatalogueFixture f_;
};

TEST_F(ControlPanelTest, OpensTheAppletOfTheId) {
  f_.add_plugin("test_applets.cpl", "test_applets.cpl");
  const auto clicked = f_.xdg().root() / "clicked";
  // The test plug-in writes to the file this variable names when an applet is opened; the check
  // below compares the bytes it records for applet 2.
  ScopedEnv env("TEST_APPLETS_CLICKED", clicked.c_str());
  EXPECT_EQ(open("test_applets.cpl,2"), 0);
  EXPECT_EQ(read_bytes(clicked), "2 102");
  const struct {
    const char* id;
    int status;
  } failures[] = {
      {"test_applets.cpl,3", 2}, {"test_applets.cpl", 2},     {"test_applets.cpl,x", 2}, {"../test_applets.cpl,0", 2},
      {"missing.cpl,0", 3},      {"test_applets.cpl,-1", 2},
  };
  // Status 2 for an id without a number, with a non-numeric or negative number, with a number the
  // library lacks, or with a path leaving the system folder. Status 3 for a library that does not
  // exist.
  for (const auto& c : failures) EXPECT_EQ(open(c.id), c.status) << c.id;
}

TEST_F(ControlPanelTest, MainAppletsOpenTheDesktopsPanelOrSaySoClearly) {
  fs::copy_file(kSystem / "cplmain.cpl", f_.system_folder() / "cplmain.cpl");
  const auto bin = f_.xdg().root() / "desktop-bin";
  fs::create_directories(bin);
  // PATH holds only an empty folder, so no desktop settings program can be found.
  f_.xdg().set_env("PATH", bin.c_str());  // no desktop settings program
  EXPECT_EQ(open("cplmain.cpl,16"), 1);  // no date and time panel yet
  const auto record = f_.xdg().root() / "argv";
  // The recording program writes the arguments it receives to the file this variable names.
  ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
  // A Settings entry for date and time, whose command is the recording program with --clock, gives
  // applet 16 something to run.
  f_.xdg().add_application(f_.xdg().applications(0), "datetime.desktop", "Date & Time", recording_program() + " --clock",
                           "Categories=Settings;\n");
  EXPECT_EQ(open("cplmain.cpl,16"), 0);
  // The entry's command runs as written: the program, then --clock.
  EXPECT_EQ(recorded_arguments(record), (std::vector<std::string>{recording_program(), "--clock"}));
  EXPECT_EQ(open("cplmain.cpl,5"), 1);  // a number without an applet
  // The desktop's own settings program opens its panel before any entry.
  for (const auto& [program, id, argument] : {std::tuple{"systemsettings", "cplmain.cpl,3", "kcm_powerdevilprofilesconfig"},
                                              std::tuple{"gnome-control-center", "cplmain.cpl,20", "wwan"}}) {
    // Each link puts a desktop settings program on PATH. The recorded argv shows the name it was
    // called by and the panel argument for the id.
    fs::create_symlink(recording_program(), bin / program);
    // Removed so that the check sees only this run's arguments.
    fs::remove(record);
    EXPECT_EQ(open(id), 0);
    EXPECT_EQ(recorded_arguments(record), (std::vector<std::string>{program, argument}));
  }
}

}  // namespace
