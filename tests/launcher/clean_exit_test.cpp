// The launcher ends in order with status 0 however it is asked to: after a
// screenshot run, and on SIGTERM (a session ending), SIGINT and SIGHUP at
// any moment, also after SVG icons with text had fontconfig in use through
// librsvg.
#include <gtest/gtest.h>

#include <signal.h>

#include "launcher_process.h"
#include "base/utf.h"
#include "catalogue/favorites_file.h"
#include "platform/registry.h"

namespace {

class CleanExitTest : public ProgramFixture {
 protected:
  // A program whose icon is an SVG file with text: drawing it lays the text
  // out through pango, which keeps fontconfig's caches until the end.
  void add_program_with_text_icon() {
    const std::filesystem::path icon = work_.path() / "text-icon.svg";
    write_bytes(icon,
                "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'><rect width='48' height='48' "
                "fill='#8cf'/><text x='4' y='30' font-family='Sans' font-size='20'>Ab</text></svg>\n");
    xdg_.add_application(xdg_.user_applications(), "texticon.desktop", "Text icon", "true",
                         "Icon=" + icon.string() + "\n");
  }
};

TEST_F(CleanExitTest, ScreenshotRunAfterDrawingSvgIconsEndsWithStatusZero) {
  make_app();
  add_program_with_text_icon();
  LauncherProcess launcher = launch({"--size", "240x320", "--screenshot", file("shot.png")});
  EXPECT_EQ(launcher.wait(), 0) << launcher.output();
  EXPECT_EQ(launcher.output().find("Assertion"), std::string::npos) << launcher.output();
}

TEST_F(CleanExitTest, ExitFromTheMainMenuEndsInOrderWithStatusZero) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  // No programs or applets: the menu button's row follows the three
  // separators; the menu's entries are rows of 30 from y 140: Exit the
  // fourth, then "ReallyExit" the first and "Cancel" the second.
  const int32_t menu_row = 24 + 40 + 16 + 16 + 16;
  for (const bool really : {false, true}) {
    SCOPED_TRACE(really ? "ReallyExit" : "Cancel");
    std::filesystem::remove(xdg_.home() / ".local/state/vantoro/vantoro.txt");
    const std::string script = "wait 12\ntap 50 " + std::to_string(menu_row + 20) + "\nwait 5\ntap 120 245\nwait 5\n" +
                               (really ? "tap 120 155" : "tap 120 185") + "\nwait 300\n";
    const std::string shot = file(really ? "really.png" : "cancel.png");
    EXPECT_EQ(run_script(script, {"--screenshot", shot}), 0) << last_output_;
    // The script writes its screenshot when it ends: only if the launcher got that far.
    EXPECT_EQ(std::filesystem::exists(shot), !really);
    EXPECT_NE(log_text().find(u"Application::~Application()"), std::u16string::npos);
  }
}

TEST_F(CleanExitTest, EndRequestsStopTheLauncherInOrderWithStatusZero) {
  struct Case {
    const char* what;
    int signal_number;
    const char16_t* moment;  // sent once the log holds this line
  };
  const Case cases[] = {
      {"SIGTERM while running", SIGTERM, u" WinMain splash 4"},
      {"SIGINT while running", SIGINT, u" WinMain splash 4"},
      {"SIGHUP while running", SIGHUP, u" WinMain splash 4"},
      {"SIGTERM during start-up", SIGTERM, u" WinMain 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(app());
    make_app();
    add_program_with_text_icon();
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
    std::filesystem::remove(xdg_.home() / ".local/state/vantoro/vantoro.txt");
    LauncherProcess launcher = launch({"--size", "240x320"});
    ASSERT_TRUE(eventually([&] { return log_text().find(c.moment) != std::u16string::npos; })) << launcher.output();
    EXPECT_EQ(launcher.stop(c.signal_number), 0) << launcher.output();
    EXPECT_NE(log_text().find(u"Application::~Application()"), std::u16string::npos) << "shut down in order";
    if (std::filesystem::exists(app() / "tasks.ini")) {
      EXPECT_FALSE(read_favorites(read_bytes(app() / "tasks.ini")).damaged) << "no half-written file";
    }
  }
}

}  // namespace
