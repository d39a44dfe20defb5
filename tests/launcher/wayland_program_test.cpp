// The launcher program on a headless sway, as it runs on a Linux phone: it
// draws, marks a running client by its app id, switches to it and closes it
// through the compositor's foreign toplevels, lays a rotated screen out
// landscape, comes up full-screen from its autostart entry, comes to the
// front when it locks, and passes the compositor's start-up token on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "launcher/run_at_startup.h"
#include "launcher_process.h"
#include "platform/registry.h"
#include "platform/png_writer.h"
#include "platform/process_launcher.h"
#include "support/run_program.h"
#include "support/sway_session.h"

namespace {

namespace fs = std::filesystem;

// Compared exactly against screenshot pixels read as RGB565.
constexpr uint16_t kRunningMark = 0x07E0;  // #00FF00
const fs::path kSurfaceLibrary = fs::path(VANTORO_APP_DIR) / "system/vantoro-vulkan-surface.so";

// Each test needs a started headless sway, enters its session and builds a fresh application
// folder. It also writes the registry's Log value as 1; the tests read the launcher's log
// afterwards.
class WaylandProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    // A failed start stops the test here, with sway's own reason.
    ASSERT_TRUE(sway_.started()) << sway_.failure();
    sway_.enter();
    make_app();
    // What gives the window no OpenGL, as an installation has it.
    fs::copy_file(kSurfaceLibrary, app() / "system" / kSurfaceLibrary.filename());
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  }
  // Stops and reaps every terminal started through start_client().
  void TearDown() override {
    for (pid_t pid : clients_) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  // The launcher in the session, as the session's user.
  LauncherProcess launch_in_session(const std::vector<std::string>& arguments) {
    // The session's user must reach the folders the launcher uses: the XDG root, the registry's
    // folder and the work folder.
    for (const fs::path& folder : {xdg_.root(), registry_.path().parent_path(), work_.path()}) sway_.hand_over(folder);
    std::vector<std::string> command = sway_.as_session_user({(app() / "vantoro").string()});
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The first word of the wrapped command is the program to start; the rest are its arguments.
    return LauncherProcess(command[0], std::vector<std::string>(command.begin() + 1, command.end()));
  }
  LauncherProcess run_script_in_session(const std::string& script, std::vector<std::string> arguments) {
    // The script file always begins with a frame_ms line, and the --script option follows the
    // caller's own arguments.
    write_bytes(work_ / "script.txt", "frame_ms 40\n" + script);
    arguments.insert(arguments.end(), {"--script", file("script.txt")});
    return launch_in_session(arguments);
  }

  // A terminal in the session, started outside the launcher, with its own app id.
  void start_client(const std::string& app_id) {
    clients_.push_back(sway_.spawn({"foot", "--app-id=" + app_id, "sleep", "600"}));
    // Waits until sway's tree has a node with that app id, and prints the tree when it never
    // appears.
    ASSERT_TRUE(eventually([&] { return !node(app_id).empty(); })) << sway_.tree();
  }
  // Empty when the tree holds no node with that app id.
  std::string node(const std::string& app_id) { return sway_node(sway_.tree(), app_id); }
  bool focused(const std::string& app_id) { return sway_field(node(app_id), "focused") == "true"; }

  SwaySession sway_;
  std::vector<pid_t> clients_;
};

// Scans rows from top up to but not including bottom, clamped to the image; an unreadable PNG
// gives false. For example, top 100 and bottom 160 on a 320-row image scan rows 100 to 159.
bool has_pixel(const std::string& png, uint16_t pixel, int32_t top, int32_t bottom) {
  const std::optional<platform::Png565> image = platform::read_png_565(png);
  if (!image) return false;
  for (int32_t y = std::max(top, 0); y < std::min(bottom, image->height); ++y)
    for (int32_t x = 0; x < image->width; ++x)
      if (image->pixels[size_t(y) * size_t(image->width) + size_t(x)] == pixel) return true;
  return false;
}

// The first run holds the client's favourite icon and taps the first menu entry, Switch, which
// should focus the terminal. The second run taps the third entry, Close, after which sway drops
// the terminal's node.
TEST_F(WaylandProgramTest, MarksSwitchesToAndClosesARunningClient) {
  add_program("test-foot.desktop", "Terminal", "foot --app-id=test-foot sleep 600");
  start_client("test-foot");

  // The client stands among the favourites with its running mark: Switch, Add, Close, Cancel.
  LauncherProcess first = run_script_in_session("wait 12\nscreenshot " + file("marked.png") + "\npause 3000\n" +
                                                    hold_icon(kFirstRowWithFavourites) + tap_entry(0) + "pause 5000\n",
                                                {"--size", "240x320"});
  ASSERT_TRUE(eventually([&] { return fs::exists(file("marked.png")); })) << first.output();
  ASSERT_TRUE(eventually([&] { return focused("vantoro"); }, 2000)) << "the launcher's new window has the focus";
  // The mark is looked for only in the 60 rows from the favourites row.
  EXPECT_TRUE(has_pixel(file("marked.png"), kRunningMark, kFirstRowWithFavourites, kFirstRowWithFavourites + 60));
  EXPECT_TRUE(eventually([&] { return focused("test-foot"); })) << sway_.tree();
  EXPECT_TRUE(first.running()) << "switched while the launcher was still there";
  first.stop();

  LauncherProcess second =
      run_script_in_session("wait 12\n" + hold_icon(kFirstRowWithFavourites) + tap_entry(2) + "pause 5000\n",
                            {"--size", "240x320"});
  EXPECT_TRUE(eventually([&] { return node("test-foot").empty(); })) << second.output();
  EXPECT_TRUE(second.running());
  second.stop();
  const std::u16string log = log_text();
  EXPECT_NE(log.find(u"test-foot"), std::u16string::npos) << "the running app ids are logged";
}

// The window is made without OpenGL: no GL library is ever loaded (SDL's
// Vulkan library is ours, and no driver comes with it). Without that library
// the window loads OpenGL, gives it back at once, and shows the same.
TEST_F(WaylandProgramTest, ScreenShowsTheFrameWithNoGlInTheProcess) {
  // The second pass removes the surface library so the window falls back to OpenGL. The old
  // screenshot is removed first so the exists check waits for this pass's file.
  for (const bool without_gl : {true, false}) {
    SCOPED_TRACE(without_gl ? "window without OpenGL" : "window made for OpenGL");
    if (!without_gl) fs::remove(app() / "system" / kSurfaceLibrary.filename());
    fs::remove(file("drawn.png"));
    LauncherProcess launcher =
        run_script_in_session("wait 12\nscreenshot " + file("drawn.png") + "\npause 5000\n", {"--fullscreen"});
    ASSERT_TRUE(eventually([&] { return fs::exists(file("drawn.png")); })) << launcher.output();
    const std::optional<platform::Png565> drawn = platform::read_png_565(file("drawn.png"));
    ASSERT_TRUE(drawn);
    // The program rests in its pause: what the compositor shows is its last frame.
    std::optional<platform::Png565> shown;
    // Polls until the compositor's own screenshot matches the program's screenshot in size and in
    // every pixel.
    EXPECT_TRUE(eventually([&] {
      shown = sway_.screenshot();
      return shown && shown->width == drawn->width && shown->height == drawn->height && shown->pixels == drawn->pixels;
    })) << "the screen does not show the frame drawn";

    // The process's memory maps are searched for GL library names, and each thread's name for
    // llvmpipe.
    const fs::path process = "/proc/" + std::to_string(launcher.pid());
    const std::string maps = read_bytes(process / "maps");
    ASSERT_NE(maps, "");
    for (const char* gl : {"libEGL", "libGL", "mesa", "_dri.so", "libgallium", "llvmpipe"})
      EXPECT_EQ(maps.find(gl), std::string::npos) << gl << " is mapped";
    for (const auto& thread : fs::directory_iterator(process / "task"))
      EXPECT_EQ(read_bytes(thread.path() / "comm").find("llvmpipe"), std::string::npos);
    const std::u16string log = log_text();
    EXPECT_NE(log.find(u"ShmPresenter: frames in RGB565 through wl_shm"), std::u16string::npos);
    // The log line about loading OpenGL must appear exactly in the pass without the library.
    EXPECT_EQ(log.find(u"the window loads OpenGL") == std::u16string::npos, without_gl);
    EXPECT_EQ(launcher.stop(), 0);
  }
}

TEST_F(WaylandProgramTest, RotatedOutputIsLaidOutLandscape) {
  LauncherProcess launcher = run_script_in_session(
      "wait 12\nscreenshot " + file("portrait.png") + "\npause 5000\nwait 12\nscreenshot " + file("landscape.png") +
          "\n",
      {"--fullscreen"});
  ASSERT_TRUE(eventually([&] { return fs::exists(file("portrait.png")); })) << launcher.output();
  // An empty reply from swaymsg counts as failure. The rotation happens while the launcher rests
  // in the pause between its two screenshots.
  ASSERT_NE(sway_.swaymsg({"output", "HEADLESS-1", "transform", "90"}), "");
  // The script ends after the second screenshot, so the launcher exits by itself.
  EXPECT_EQ(launcher.wait(), 0) << launcher.output();
  const std::optional<platform::Png565> portrait = platform::read_png_565(file("portrait.png"));
  const std::optional<platform::Png565> landscape = platform::read_png_565(file("landscape.png"));
  ASSERT_TRUE(portrait && landscape);
  EXPECT_EQ(std::make_pair(portrait->width, portrait->height), std::make_pair(480, 800));
  EXPECT_EQ(std::make_pair(landscape->width, landscape->height), std::make_pair(800, 480));
  const std::u16string log = log_text();
  EXPECT_NE(log.find(u"SdlDisplay: screen 800x480, orientation 3"), std::u16string::npos) << "turned clockwise";
  EXPECT_NE(log.find(u"Application::ResolutionChanged 2"), std::u16string::npos);
}

TEST_F(WaylandProgramTest, ScaleOfTwoSwitchesHighDensityOnUnlessDpiIsGiven) {
  // Each run checks its own log line: the plain run takes 192 dpi from the scale, while --dpi 96
  // overrides it.
  ASSERT_NE(sway_.swaymsg({"output", "HEADLESS-1", "scale", "2"}), "");
  const std::pair<std::vector<std::string>, std::u16string> runs[] = {
      {{"--fullscreen"}, u"SdlDisplay: screen 480x800, orientation 0, scale 2, physical 0 dpi: 192 dpi"},
      {{"--fullscreen", "--dpi", "96"}, u"scale 2, physical 0 dpi, --dpi 96 dpi"},
  };
  for (const auto& [options, figures] : runs) {
    LauncherProcess launcher = run_script_in_session("wait 12\n", options);
    EXPECT_EQ(launcher.wait(), 0) << launcher.output();
    EXPECT_NE(log_text().find(figures), std::u16string::npos) << "each start begins the log afresh";
  }
}

TEST_F(WaylandProgramTest, AutostartEntryStartsFullScreenAndLocked) {
  const std::optional<std::string> entry = startup_entry_text((app() / "vantoro").string());
  ASSERT_TRUE(entry);
  // The six characters of "\nExec=" are skipped, and the command runs to the next newline.
  // "\nExec=/a/vantoro --fullscreen\n" gives "/a/vantoro --fullscreen".
  const size_t exec = entry->find("\nExec=");
  const std::optional<std::vector<std::string>> words =
      platform::split_exec(entry->substr(exec + 6, entry->find('\n', exec + 1) - exec - 6));
  ASSERT_TRUE(words && words->size() > 1);
  LauncherProcess launcher =
      run_script_in_session("wait 12\nscreenshot " + file("start.png") + "\npause 5000\n",
                            std::vector<std::string>(words->begin() + 1, words->end()));
  ASSERT_TRUE(eventually([&] { return fs::exists(file("start.png")); })) << launcher.output();
  EXPECT_TRUE(eventually([&] { return sway_field(node("vantoro"), "fullscreen_mode") == "1"; })) << sway_.tree();
  // (240, 400) is the centre of the 480x800 screen, where the lock panel must show.
  EXPECT_EQ(pixel_at(file("start.png"), 240, 400), kLockPanel);
  launcher.stop();
}

// The compositor's start-up token goes to the program, so that its first
// window may take the focus.
TEST_F(WaylandProgramTest, AStartedProgramGetsAnActivationToken) {
  const fs::path token = work_.path() / "token";
  // The started program writes its XDG_ACTIVATION_TOKEN into the file. More than one byte means a
  // token plus printenv's newline, not just an empty line.
  add_program("tokened.desktop", "Tokened", "sh -c \"printenv XDG_ACTIVATION_TOKEN > " + token.string() + "\"");
  LauncherProcess launcher = run_script_in_session(
      "wait 12\ntap " + std::to_string(kIconX) + " " + std::to_string(kFirstRowWithoutFavourites + 30) + "\npause 3000\n",
      {"--size", "240x320"});
  EXPECT_TRUE(eventually([&] { return fs::exists(token) && fs::file_size(token) > 1; })) << launcher.output();
  EXPECT_EQ(launcher.wait(), 0);
  EXPECT_EQ(log_text().find(u"no activation token"), std::u16string::npos);
}

TEST_F(WaylandProgramTest, LockBringsTheLauncherToTheFront) {
  LauncherProcess launcher = launch_in_session({"--size", "240x320"});
  // No script is given; the splash log line shows that the launcher has come up.
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();
  start_client("test-other");
  ASSERT_TRUE(eventually([&] { return focused("test-other"); }));
  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  // The power tool, run as the session's user, posts the "unattended" request that should lock the
  // launcher and bring it to the front.
  const ProgramRun posted = run_program(sway_.as_session_user({power, "unattended"}));
  ASSERT_EQ(posted.status, 0) << posted.err;
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }));
  EXPECT_TRUE(eventually([&] { return focused("vantoro"); })) << sway_.tree();
  EXPECT_EQ(launcher.stop(), 0);
}

}  // namespace
