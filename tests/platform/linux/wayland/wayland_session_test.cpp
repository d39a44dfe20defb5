// The Wayland services against a headless sway of the test's own: what the
// compositor offers, the screen it describes, and the window list with real
// clients (foot) in the session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "support/test_paths.h"
#include "platform/linux/wayland/activation_token.h"
#include "platform/linux/wayland/compositor_offers.h"
#include "platform/process_launcher.h"
#include "platform/linux/wayland/wayland_output.h"
#include "base/utf.h"
#include "platform/window_list.h"
#include "support/environment_entry.h"
#include "support/eventually.h"
#include "support/scoped_env.h"
#include "support/sway_session.h"

namespace platform {
namespace {

TEST(WaylandWithoutCompositor, NothingIsOfferedAndNoListIsMade) {
  TempDir empty;
  ScopedEnv runtime("XDG_RUNTIME_DIR", empty.path().c_str());
  ScopedEnv display("WAYLAND_DISPLAY", "wayland-absent");
  EXPECT_FALSE(wayland::compositor_offers());
  EXPECT_FALSE(wayland::read_output());
  EXPECT_FALSE(make_wayland_window_list());
  EXPECT_FALSE(wayland::request_activation_token("org.example.App"));
}

class WaylandSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sway_.started()) << sway_.failure();
    sway_.enter();
  }
  void TearDown() override {
    for (pid_t pid : clients_) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  // A terminal in the session with its own app id; its window as the list shows it.
  RunningWindow start_client(WindowList& list, const std::string& app_id) {
    clients_.push_back(sway_.spawn({"foot", "--app-id=" + app_id, "sleep", "600"}));
    RunningWindow found;
    eventually_within([&] {
      for (const RunningWindow& window : list.windows())
        if (window.app_id == app_id) found = window;
      return found.window != 0;
    });
    return found;
  }

  bool focused(const std::string& app_id) { return sway_field(sway_node(sway_.tree(), app_id), "focused") == "true"; }

  SwaySession sway_;
  std::vector<pid_t> clients_;
};

TEST_F(WaylandSessionTest, CompositorOffersWhatSdlAndTheLauncherNeed) {
  const std::optional<wayland::CompositorOffers> offers = wayland::compositor_offers();
  ASSERT_TRUE(offers);
  EXPECT_EQ(offers->missing_for_sdl(), "");
  EXPECT_TRUE(offers->foreign_toplevels);
  EXPECT_TRUE(offers->activation);
  EXPECT_TRUE(offers->shortcuts_inhibitor);
  EXPECT_NE(offers->describe().find("wl_seat yes"), std::string::npos) << offers->describe();
}

// A program started from an entry gets a start-up token of the compositor,
// so that its first window may take the focus.
TEST_F(WaylandSessionTest, ProgramsStartedFromAnEntryGetAnActivationToken) {
  TempDir dir;
  const auto out = dir / "env";
  const platform::DesktopEntry entry = environment_entry(dir.path(), "org.example.Started.desktop", out);
  ASSERT_TRUE(launch_entry(entry, {}));
  ASSERT_TRUE(eventually_within([&] { return std::filesystem::exists(out); }));
  const std::string env = read_bytes(out);
  const size_t at = env.find("XDG_ACTIVATION_TOKEN=");
  ASSERT_NE(at, std::string::npos) << env;
  EXPECT_NE(env[at + 21], '\n') << "an empty token";
  EXPECT_NE(wayland::request_activation_token("org.example.Started"), wayland::request_activation_token("org.example.Started"))
      << "each start has its own token";
}

TEST_F(WaylandSessionTest, OutputFollowsRotationAndScale) {
  std::optional<wayland::OutputFacts> output = wayland::read_output();
  ASSERT_TRUE(output);
  EXPECT_EQ(output->width(), 480);
  EXPECT_EQ(output->height(), 800);
  EXPECT_EQ(output->orientation(), 0);
  EXPECT_EQ(output->scale, 1);
  EXPECT_EQ(output->physical_dpi(), 0.0) << "a headless output has no size";

  // sway turns clockwise, the orientation codes (as wl_output) count counter-clockwise.
  ASSERT_NE(sway_.swaymsg({"output", "HEADLESS-1", "transform", "90", "scale", "2"}), "");
  output = wayland::read_output();
  ASSERT_TRUE(output);
  EXPECT_EQ(output->width(), 800);
  EXPECT_EQ(output->height(), 480);
  EXPECT_EQ(output->orientation(), 3);
  EXPECT_EQ(output->scale, 2);
}

TEST_F(WaylandSessionTest, WindowListFindsActivatesAndClosesClients) {
  const std::shared_ptr<WindowList> list = make_wayland_window_list();
  ASSERT_TRUE(list);
  const RunningWindow first = start_client(*list, "test-first");
  ASSERT_NE(first.window, 0u) << "the client's window was not listed";
  EXPECT_EQ(first.title, u"foot");
  EXPECT_EQ(first.program, u"") << "a toplevel names no process";
  const RunningWindow second = start_client(*list, "test-second");
  ASSERT_NE(second.window, 0u);
  ASSERT_TRUE(eventually_within([&] { return focused("test-second"); }));

  EXPECT_TRUE(list->activate(first.window));
  EXPECT_TRUE(eventually_within([&] { return focused("test-first"); })) << sway_.tree();

  EXPECT_TRUE(list->alive(first.window));
  EXPECT_TRUE(list->close(first.window));
  EXPECT_TRUE(eventually_within([&] { return !list->alive(first.window); }));
  EXPECT_EQ(sway_node(sway_.tree(), "test-first"), "");
  EXPECT_FALSE(list->close(first.window));
  EXPECT_FALSE(list->activate(first.window));

  // No process of ours is named by the app id (and as root, the client is
  // another user's): nothing is signalled.
  EXPECT_FALSE(list->terminate(second.window));
  EXPECT_TRUE(list->alive(second.window));
}

}  // namespace
}  // namespace platform
