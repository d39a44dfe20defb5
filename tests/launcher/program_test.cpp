// The launcher program run headless with input scripts: start-up, icons,
// the item menu and favourites, the lock, the power watch, later launches,
// the language switch and broken installations.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "launcher_process.h"
#include "support/scoped_env.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

namespace fs = std::filesystem;

// Places on the fixture skin at 240x320 (see fixtures/skins/default.skinsrc).
constexpr int32_t kFirstRowWithoutFavourites = 24 + 40 + 16 + 16;  // icons of the first section after it
constexpr int32_t kFirstRowWithFavourites = 24 + 40 + 16;
constexpr int32_t kIconX = 31;
// Menu entries: a panel from y 120 with a 20 px caption, rows of 30.
int32_t menu_entry_y(int32_t entry) { return 140 + entry * 30 + 15; }
constexpr uint16_t kLockPanel = 0x6000;  // #600000

std::string hold_icon(int32_t y) { return "hold " + std::to_string(kIconX) + " " + std::to_string(y + 30) + " 15\nwait 3\n"; }
std::string tap_entry(int32_t entry) { return "tap 120 " + std::to_string(menu_entry_y(entry)) + "\nwait 5\n"; }

using ProgramTest = ProgramFixture;

TEST_F(ProgramTest, TappingAnIconStartsItsProgram) {
  make_app();
  const fs::path marker = work_.path() / "started";
  add_program("toucher.desktop", "Toucher", "touch " + marker.string());
  EXPECT_EQ(run_script("wait 12\ntap 31 " + std::to_string(kFirstRowWithoutFavourites + 30) + "\nwait 5\n"), 0)
      << last_output_;
  EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
}

TEST_F(ProgramTest, ItemMenuAddsAndRemovesFavourites) {
  make_app(true);
  add_program("plain.desktop", "Plain", "true");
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
      _exit(127);
    }
    _exit(0);
  }
  waitpid(starter, nullptr, 0);
  auto sleeper_runs = [&] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(entry.path() / "exe", error) == sleeper) return true;
    }
    return false;
  };
  ASSERT_TRUE(eventually(sleeper_runs));
  // A running program stands among the favourites: Switch, Add, Close, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithFavourites) + tap_entry(2) + "wait 10\n"), 0)
      << last_output_;
  EXPECT_TRUE(eventually([&] { return !sleeper_runs(); }));
}

TEST_F(ProgramTest, HoldingTheLaunchersOwnIconOffersCloseWhichEndsIt) {
  make_app();
  add_program("vantoro.desktop", "Vantoro", (app() / "vantoro").string());
  // Vantoro runs but stays among the applications: Add, Close, Cancel.
  EXPECT_EQ(run_script("wait 12\n" + hold_icon(kFirstRowWithoutFavourites) + tap_entry(1) + "wait 50\nscreenshot " +
                       file("never.png") + "\n"),
            0)
      << last_output_;
  EXPECT_FALSE(fs::exists(file("never.png"))) << "Close ended the launcher before the script did";
}

TEST_F(ProgramTest, AutorunStartsLockedUntilTheKnobReachesTheEnd) {
  make_app();
  const std::string script = "wait 12\nscreenshot " + file("locked.png") +
                             "\ndrag 40 290 184 290 8\nwait 10\nscreenshot " + file("let_go.png") +
                             "\ndrag 40 290 238 290 8\nwait 10\nscreenshot " + file("open.png") + "\n";
  EXPECT_EQ(run_script(script, {"autorun"}), 0) << last_output_;
  EXPECT_EQ(pixel_at(file("locked.png"), 120, 200), kLockPanel);
  EXPECT_EQ(pixel_at(file("let_go.png"), 120, 200), kLockPanel) << "90 % of the track does not unlock";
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
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();
  ASSERT_EQ(log_text().find(u"lock(true)"), std::u16string::npos);
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  ASSERT_EQ(system((power + " unattended").c_str()), 0);
  const auto posted = std::chrono::steady_clock::now();
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - posted, std::chrono::milliseconds(2500));
  EXPECT_NE(log_text().find(u"PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE)"), std::u16string::npos);
  EXPECT_EQ(launcher.stop(), 0);
}

TEST_F(ProgramTest, NoFrameIsDrawnWhileTheDisplayIsDark) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  // The offscreen driver saves each frame shown as a picture in the folder it runs in.
  const fs::path frames = work_.path() / "frames";
  fs::create_directories(frames);
  ScopedEnv save_frames("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1");
  LauncherProcess launcher = launch({"--size", "240x320"}, frames);
  const auto shown = [&] {
    return std::distance(fs::directory_iterator(frames), fs::directory_iterator());
  };
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();
  // At rest: no new frame for half a second.
  auto before = shown();
  for (int still = 0; still < 10; ++still) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (shown() != before) still = -1;
    before = shown();
  }
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  ASSERT_EQ(system((power + " unattended").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(shown(), before) << "the lock came without a frame";
  ASSERT_EQ(system((power + " resume").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return shown() > before; }, 3000)) << "the lit display shows the lock";
  EXPECT_EQ(launcher.stop(), 0);
}

TEST_F(ProgramTest, LaterLaunchHandsOverItsCommandLineAndEnds) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  LauncherProcess first = launch({"--size", "240x320"});
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }));
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"hello"}, std::vector<std::string>{}}) {
    LauncherProcess later = launch(arguments);
    EXPECT_EQ(later.wait(), 0);
    EXPECT_EQ(later.output(), "");
  }
  EXPECT_TRUE(first.running());
  EXPECT_EQ(log_text().find(u"WinMain 1") , log_text().rfind(u"WinMain 1")) << "only the first got past the check";
  EXPECT_EQ(first.stop(), 0);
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
  EXPECT_TRUE(read_string(u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro", u"Language", language));
  EXPECT_EQ(language, u"russian");
  int differing = 0;
  for (int32_t x = 4; x < 104; ++x) {
    for (int32_t y = menu_row + 4; y < menu_row + 36; ++y) {
      differing += pixel_at(file("before.png"), x, y) != pixel_at(file("after.png"), x, y);
    }
  }
  EXPECT_GT(differing, 50) << "the menu button's caption is in the other language";
}

TEST_F(ProgramTest, BrokenInstallationsEndWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"no splash skin", [](const fs::path& app) { fs::remove(app / "skins"); }, "No languages, please reinstall"},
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
         const SkinCompileResult compiled = compile_skin_source("node Other { }\n", "other.skinsrc");
         write_bytes(app / "skins/bin/default.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
       },
       "The skin is incomplete"},
      {"a splash skin without Splash",
       [](const fs::path& app) {
         fs::remove(app / "skins");
         const SkinCompileResult compiled = compile_skin_source("node Other { }\n", "other.skinsrc");
         write_bytes(app / "skins/bin/splash.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
       },
       "Splash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(app());
    make_app();
    c.damage(app());
    EXPECT_EQ(run_script("wait 30\n"), 0);
    EXPECT_NE(last_output_.find(c.message), std::string::npos) << last_output_;
  }
}

}  // namespace
