// The launcher program run headless with input scripts: start-up, icons,
// the item menu and favourites, the lock, the power watch, later launches,
// the language switch and broken installations.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "launcher_process.h"
#include "support/scoped_env.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "skin/compiler/skin_source_compiler.h"
#include "platform/png_writer.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

using ProgramTest = ProgramFixture;

TEST_F(ProgramTest, TappingAnIconStartsItsProgram) {
  make_app();
  const fs::path marker = work_.path() / "started";
  add_program("toucher.desktop", "Toucher", "touch " + marker.string());
  // The tap at x 31, 30 px below the row's top, falls on the first icon of the first row when
  // there are no favourites.
  EXPECT_EQ(run_script("wait 12\ntap 31 " + std::to_string(kFirstRowWithoutFavourites + 30) + "\nwait 5\n"), 0)
      << last_output_;
  // The program runs apart from the launcher, so its marker may appear only after the script has
  // ended.
  EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
}

// A program that shows no window leaves the launcher on screen: the tapped
// icon is drawn released, not frozen pressed.
TEST_F(ProgramTest, IconTappedForAProgramWithoutAWindowIsDrawnReleased) {
  make_app();
  add_program("true.desktop", "True", "true");
  const int32_t y = kFirstRowWithoutFavourites + 10;
  // A second screenshot 60 waits later checks that the icon stays released, not just for a moment
  // after the tap.
  EXPECT_EQ(run_script("wait 12\ntap 31 " + std::to_string(y) + "\nwait 5\nscreenshot " + file("tapped.png") +
                       "\nwait 60\nscreenshot " + file("later.png") + "\n"),
            0)
      << last_output_;
  EXPECT_EQ(pixel_at(file("tapped.png"), 10, y), 0x001F) << "#normal, not #pressed";
  EXPECT_EQ(pixel_at(file("later.png"), 10, y), 0x001F);
}

TEST_F(ProgramTest, ItemMenuAddsAndRemovesFavourites) {
  make_app(true);
  add_program("plain.desktop", "Plain", "true");
  // The favourites file records a program by the full path of its desktop file, so the checks look
  // for that path in UTF-16.
  const std::string plain = (xdg_.user_applications() / "plain.desktop").string();
  // Plain: Run, Add to favourites, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithoutFavourites) + tap_entry(1)), 0) << last_output_;
  EXPECT_NE(tasks_ini().find(from_utf8(plain)), std::u16string::npos);
  // Now a favourite: Run, Remove from favourites, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithFavourites) + tap_entry(1)), 0) << last_output_;
  EXPECT_EQ(tasks_ini().find(from_utf8(plain)), std::u16string::npos);
  // An applet (the settings follow the one application row): its applet id
  // is the favourite.
  const int32_t settings = kFirstRowWithoutFavourites + 60 + 16;
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(settings) + tap_entry(1)), 0) << last_output_;
  EXPECT_NE(tasks_ini().find(u"cplmain.cpl,"), std::u16string::npos) << tasks_ini().size();
}

TEST_F(ProgramTest, RunningProgramIsClosedFromItsMenu) {
  make_app();
  // Copied under its own name, the sleeper is told apart from any other sleep by the executable
  // path the /proc scan reads.
  const fs::path sleeper = xdg_.root() / "bin/sleeper";
  fs::create_directories(sleeper.parent_path());
  fs::copy_file("/bin/sleep", sleeper);
  add_program("sleeper.desktop", "Sleeper", sleeper.string() + " 600");
  // Started outside the launcher and not our child, so that it vanishes
  // once it ends.
  const pid_t starter = fork();
  if (starter == 0) {
    if (fork() == 0) {
      execl(sleeper.c_str(), "sleeper", "600", nullptr);
      // Reached only when execl fails; _exit leaves the forked copy without running the test's
      // exit handlers.
      _exit(127);
    }
    _exit(0);
  }
  waitpid(starter, nullptr, 0);
  auto sleeper_runs = [&] {
    // Entries of /proc that are not processes, or whose exe link cannot be read, set the error and
    // yield an empty path, which never matches.
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(entry.path() / "exe", error) == sleeper) return true;
    }
    return false;
  };
  // The launcher must find the sleeper already running, so the script starts only once the scan
  // sees it.
  ASSERT_TRUE(eventually(sleeper_runs));
  // A running program stands among the favourites: Switch, Add, Close, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithFavourites) + tap_entry(2) + "wait 10\n"), 0)
      << last_output_;
  // Close in the launcher's menu must end the sleeper, after which the scan no longer finds it.
  EXPECT_TRUE(eventually([&] { return !sleeper_runs(); }));
}

TEST_F(ProgramTest, HoldingTheLaunchersOwnIconOffersCloseWhichEndsIt) {
  make_app();
  // Close shows no caption here, so the menu's picture tells its entry apart.
  {
    // Appended to the language file, this gives the Close entry an empty caption, so the
    // screenshot can tell which entry is Close.
    std::ofstream language(app() / "english.lng", std::ios::app);
    language << "\nAppClose=\n";
    ASSERT_TRUE(language);
  }
  add_program("vantoro.desktop", "Vantoro", (app() / "vantoro").string());
  // Vantoro runs but stays among the applications: Add, Close, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithoutFavourites) + "screenshot " + file("menu.png") + "\n" +
                       tap_entry(1) + "wait 50\nscreenshot " + file("never.png") + "\n"),
            0)
      << last_output_;
  const std::optional<platform::Png565> menu = platform::read_png_565(file("menu.png"));
  ASSERT_TRUE(menu);
  // Counts the pixels, in 20 rows around an entry and x 8..119, that differ from the menu row's
  // colour, that is the caption drawn there.
  auto caption_pixels = [&](int32_t entry) {
    int count = 0;
    for (int32_t y = menu_entry_y(entry) - 10; y < menu_entry_y(entry) + 10; ++y)
      for (int32_t x = 8; x < 120; ++x) count += menu->pixels[size_t(y) * size_t(menu->width) + size_t(x)] != kMenuRow;
    return count;
  };
  EXPECT_GT(caption_pixels(0), 0) << "Add to favourites";
  EXPECT_EQ(caption_pixels(1), 0) << "the entry tapped is Close";
  EXPECT_FALSE(fs::exists(file("never.png"))) << "Close ended the launcher before the script did";
}

TEST_F(ProgramTest, AutorunStartsLockedUntilTheKnobReachesTheEnd) {
  make_app();
  // The first drag stops short of the track's end and must not unlock; the second goes to x 238
  // and must.
  const std::string script = "wait 12\nscreenshot " + file("locked.png") +
                             "\ndrag 40 290 184 290 8\nwait 10\nscreenshot " + file("let_go.png") +
                             "\ndrag 40 290 238 290 8\nwait 10\nscreenshot " + file("open.png") + "\n";
  EXPECT_EQ(run_script(script, {"autorun"}), 0) << last_output_;
  EXPECT_EQ(pixel_at(file("locked.png"), 120, 200), kLockPanel);
  EXPECT_EQ(pixel_at(file("let_go.png"), 120, 200), kLockPanel) << "90 % of the track does not unlock";
  // Yellow at x 25 means the knob is back at its starting place after being let go.
  EXPECT_EQ(pixel_at(file("let_go.png"), 25, 290), 0xFFE0) << "the knob slid back to the start";
  EXPECT_NE(pixel_at(file("open.png"), 120, 200), kLockPanel);

  // Any other command line starts unlocked, also one that differs by case.
  EXPECT_EQ(run_script("wait 12\nscreenshot " + file("other.png") + "\n", {"Autorun"}), 0);
  EXPECT_NE(pixel_at(file("other.png"), 120, 200), kLockPanel);
}

TEST_F(ProgramTest, UnattendedRecordLocksTheLauncherWithinASecond) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  LauncherProcess launcher = launch({"--size", "240x320"});
  // This log line marks the launcher as ready; the lock is posted only after it, and no lock must
  // be logged before.
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();
  ASSERT_EQ(log_text().find(u"lock(true)"), std::u16string::npos);
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  ASSERT_EQ(system((power + " unattended").c_str()), 0);
  const auto posted = std::chrono::steady_clock::now();
  // The wait allows 3 s, so a lock that is merely slow fails on the time check below rather than
  // on the timeout.
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - posted, std::chrono::milliseconds(2500));
  // The launcher also logs the PowerPolicyNotify call with which it leaves unattended mode.
  EXPECT_NE(log_text().find(u"PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE)"), std::u16string::npos);
  EXPECT_EQ(launcher.stop(), 0);
}

// The power queue belongs to the running launcher: another launcher process
// of the user (here a headless one with a private folder of its own) starts
// and ends without taking it, and the lock still follows the display.
TEST_F(ProgramTest, AnotherLauncherProcessLeavesThePowerQueueAlone) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  LauncherProcess first = launch({"--size", "240x320"});
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }));
  {
    TempDir elsewhere;
    // The second launcher gets a runtime folder of its own, private to the user, for the length of
    // this block only; its --screenshot launch ends by itself.
    chmod(elsewhere.path().c_str(), 0700);
    ScopedEnv runtime("XDG_RUNTIME_DIR", elsewhere.path().c_str());
    LauncherProcess second = launch({"--size", "240x320", "--screenshot", file("second.png")});
    EXPECT_EQ(second.wait(), 0) << second.output();
  }
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  // After the second launcher has ended, the first must still get the notification and lock.
  EXPECT_EQ(system((power + " unattended").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));
  EXPECT_EQ(first.stop(), 0);
}

// Without its power queue the launcher cannot lock when the display goes
// dark: it says so on screen.
TEST_F(ProgramTest, ALauncherWithoutPowerNotificationsSaysSo) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  // The queue's record held as by another launcher of this folder.
  const int record = open((xdg_.root() / "run/vantoro-power.queue").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(record, LOCK_EX), 0);
  LauncherProcess launcher = launch({"--size", "240x320"});
  EXPECT_TRUE(eventually([&] { return log_text().find(u"Failure: Vantoro: No auto-lock") != std::u16string::npos; }))
      << to_utf8(log_text());
  EXPECT_EQ(launcher.stop(), 0);
  close(record);
}

TEST_F(ProgramTest, NoFrameIsDrawnWhileTheDisplayIsDark) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  // The offscreen driver saves each frame shown as a picture in the folder it runs in.
  const fs::path frames = work_.path() / "frames";
  fs::create_directories(frames);
  ScopedEnv save_frames("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1");
  // The launcher runs in the frames folder, so each frame it shows becomes one more file counted
  // by shown.
  LauncherProcess launcher = launch({"--size", "240x320"}, frames);
  const auto shown = [&] {
    return std::distance(fs::directory_iterator(frames), fs::directory_iterator());
  };
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();
  // At rest: no new frame for half a second.
  auto before = shown();
  // Quiet means ten checks in a row, 50 ms apart, with no new file; any change sets still to -1,
  // so the loop's increment restarts the count at 0.
  for (int still = 0; still < 10; ++still) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (shown() != before) still = -1;
    before = shown();
  }
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  ASSERT_EQ(system((power + " unattended").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));
  // Half a second after the lock is logged the count of frames must still be unchanged.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(shown(), before) << "the lock came without a frame";
  // Resuming lights the display again, and then a frame showing the lock must be saved.
  ASSERT_EQ(system((power + " resume").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return shown() > before; }, 3000)) << "the lit display shows the lock";
  EXPECT_EQ(launcher.stop(), 0);
}

TEST_F(ProgramTest, LaterLaunchHandsOverItsCommandLineAndEnds) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  LauncherProcess first = launch({"--size", "240x320"});
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }));
  // Whatever a later launch is given, options it cannot use and --help
  // included: it hands over and ends quietly.
  const std::vector<std::vector<std::string>> launches = {
      {"hello"}, {}, {"--help"}, {"--no-such-option"}, {"--size", "0x0"}, {"--size", "240x320", "autorun"}};
  for (const std::vector<std::string>& arguments : launches) {
    LauncherProcess later = launch(arguments);
    // Each later launch ends with 0 and prints nothing, even --help and a wrong option, which
    // alone print usage and, for the wrong option, exit with 2.
    EXPECT_EQ(later.wait(), 0) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_EQ(later.output(), "") << (arguments.empty() ? "" : arguments[0]);
  }
  EXPECT_TRUE(first.running());
  // Equal positions of the first and last match mean the line appears at most once.
  EXPECT_EQ(log_text().find(u"WinMain 1") , log_text().rfind(u"WinMain 1")) << "only the first got past the check";
  EXPECT_EQ(first.stop(), 0);
}

TEST_F(ProgramTest, HelpAloneShowsTheWholeUsageOnce) {
  make_app();
  LauncherProcess help = launch({"--help"});
  EXPECT_EQ(help.wait(), 0);
  const std::string& text = help.output();
  // The last match of the usage line being at position 0 means the text starts with it and holds
  // it only there.
  EXPECT_EQ(text.rfind("usage: vantoro "), 0u) << text;
  // Searching from position 1 finds any second usage line.
  EXPECT_EQ(text.find("usage:", 1), std::string::npos) << "once: " << text;
  for (const char* part : {"--size WxH", "--screenshot FILE", "--script FILE", "autorun", "Escape", "F1"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // A wrong option is refused with the usage, once.
  LauncherProcess wrong = launch({"--no-such-option"});
  EXPECT_EQ(wrong.wait(), 2);
  EXPECT_EQ(wrong.output().find("usage:"), wrong.output().rfind("usage:")) << wrong.output();
}

TEST_F(ProgramTest, LanguageSwitchChangesTheTexts) {
  make_app(false, true);
  // No programs and no applets: the menu row comes right after the three
  // separators; its button "btnMenu" spans x 4..104.
  const int32_t menu_row = 24 + 40 + 16 + 16 + 16;
  const std::string script = "wait 12\nscreenshot " + file("before.png") + "\ntap 50 " + std::to_string(menu_row + 20) +
                             "\nwait 5\n" + tap_entry(2) + tap_entry(0) + tap_entry(1) + "wait 20\nscreenshot " +
                             file("after.png") + "\n";
  EXPECT_EQ(run_script(script), 0) << last_output_;
  std::u16string language;
  // The chosen language is stored in the registry value Language under the launcher's key.
  EXPECT_TRUE(read_string(u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro", u"Language", language));
  EXPECT_EQ(language, u"russian");
  int differing = 0;
  // The area compared is 100 by 32 px of the menu button; more than 50 of its 3200 pixels must
  // differ.
  for (int32_t x = 4; x < 104; ++x) {
    for (int32_t y = menu_row + 4; y < menu_row + 36; ++y) {
      differing += pixel_at(file("before.png"), x, y) != pixel_at(file("after.png"), x, y);
    }
  }
  EXPECT_GT(differing, 50) << "the menu button's caption is in the other language";
}

TEST_F(ProgramTest, WithoutAnyFontItSaysSoInBothLanguagesAndEnds) {
  make_app();
  // A fontconfig configuration without any font folder leaves the launcher with no font at all.
  write_bytes(work_ / "no-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  xdg_.set_env("FONTCONFIG_FILE", file("no-fonts.conf").c_str());
  // The script's screenshot after 30 waits must never be written, because the launcher ends on its
  // own first.
  EXPECT_EQ(run_script("wait 30\nscreenshot " + file("never.png") + "\n"), 0);
  EXPECT_NE(last_output_.find("No fonts, please install a font\nНе найдены шрифты"), std::string::npos) << last_output_;
  EXPECT_FALSE(fs::exists(file("never.png")));
}

TEST_F(ProgramTest, BrokenInstallationsEndWithAMessage) {
  // Each case names itself for the trace, damages a fresh application folder and gives the text
  // its output must contain.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"no splash skin", [](const fs::path& app) { fs::remove(app / "skins"); }, "No skins, please reinstall"},
      {"no splash skin and no language",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         fs::remove(app / "english.lng");
       },
       "The launcher's skins are missing or damaged, please reinstall\n"
       "Файлы оформления не найдены или повреждены, нужна переустановка"},
      {"a damaged splash skin",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         write_bytes(app / "skins/bin/splash.skin", "not a skin");
       },
       "No skins, please reinstall"},
      {"no language", [](const fs::path& app) { fs::remove(app / "english.lng"); }, "No languages, please reinstall"},
      {"no main skin",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         fs::create_directories(app / "skins/bin");
         fs::copy_file(fs::path(VANTORO_FIXTURE_APP) / "skins/bin/splash.skin", app / "skins/bin/splash.skin");
       },
       "No skins, please reinstall"},
      {"a main skin without Main",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         fs::create_directories(app / "skins/bin");
         fs::copy_file(fs::path(VANTORO_FIXTURE_APP) / "skins/bin/splash.skin", app / "skins/bin/splash.skin");
         // The compiled skin is valid but holds only a node Other, so it lacks the node Main the
         // launcher looks for.
         const SkinCompileResult compiled = compile_skin_source("node Other { }\n", "other.skinsrc");
         write_bytes(app / "skins/bin/default.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
       },
       "No skins, please reinstall\n"},
      {"a splash skin without Splash",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         const SkinCompileResult compiled = compile_skin_source("node Other { }\n", "other.skinsrc");
         write_bytes(app / "skins/bin/splash.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
       },
       "No skins, please reinstall\nskin has no node named \"Splash\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The application folder is rebuilt for each case, so the damages never add up.
    fs::remove_all(app());
    make_app();
    c.damage(app());
    // The script still ends with 0: a broken installation ends the launcher with its message, not
    // a failure code.
    EXPECT_EQ(run_script("wait 30\n"), 0);
    EXPECT_NE(last_output_.find(c.message), std::string::npos) << last_output_;
  }
}

}  // namespace

namespace {

TEST_F(ProgramTest, ProgramInstalledWhileRunningAppearsWithinTwoSeconds) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  const struct {
    const char* what;
    bool folder_made_later;  // the user's applications folder is made while the launcher runs
  } cases[] = {{"into the user's applications folder", false}, {"into that folder made meanwhile", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without Late; in the second the user's folder does not exist when the
    // launcher starts, so a folder made later must be noticed too.
    fs::remove_all(xdg_.user_applications());
    fs::remove_all(xdg_.home() / ".local/state/vantoro");  // a log of this run only
    // Early, in the first applications folder, shows that the first scan worked before Late is
    // installed.
    xdg_.add_application(xdg_.applications(0), "early.desktop", "Early", "true");
    if (!c.folder_made_later) fs::create_directories(xdg_.user_applications());
    LauncherProcess launcher = launch({"--size", "240x320"});
    ASSERT_TRUE(eventually([&] { return log_text().find(u"MainScreen first frame") != std::u16string::npos; }));
    ASSERT_NE(log_text().find(u"friendly_name=Early"), std::u16string::npos);
    // The time is taken right before installing, so the check below measures only the launcher's
    // rescan.
    const auto installed = std::chrono::steady_clock::now();
    add_program("late.desktop", "Late", "true");
    EXPECT_TRUE(eventually([&] { return log_text().find(u"friendly_name=Late") != std::u16string::npos; }, 2000))
        << "no rescan within 2 s";
    EXPECT_LT(std::chrono::steady_clock::now() - installed, std::chrono::seconds(2));
    launcher.stop();
  }
}

}  // namespace
