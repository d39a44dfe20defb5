/*
 * Tests ScriptPlayer as the display that a WindowHost runs on, wrapped around a fake display. A
 * parsed script is replayed as input on a virtual clock, with frames stepping by frame_ms.
 * Elements are found through a locator callback, settle waits for an unchanging picture, and input
 * from the underlying display is dropped while screen changes and close requests pass through.
 * Each test calls start and may then set the locator or mode before run.
 */
#include "app/script_player.h"

#include <gtest/gtest.h>

#include "app/window_host.h"
#include "input/key_names.h"
#include "platform/png_writer.h"
#include "recording_client.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

class ScriptPlayerTest : public ::testing::Test {
 protected:
  // The script must parse; fake points into the display the player owns, and player into the
  // host's display.
  void start(const char* source, std::string screenshot = "") {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parse_script(source, steps, error)) << error;
    auto inner = std::make_unique<FakeDisplay>();
    inner->screen = DisplayInfo{40, 30, 0, 0, 40, 30, 0, 96};
    fake = inner.get();
    // Wraps the fake display in the player, which receives the parsed steps and the screenshot
    // path.
    auto owned = std::make_unique<ScriptPlayer>(std::move(inner), std::move(steps), std::move(screenshot));
    player = owned.get();
    host = std::make_unique<WindowHost>(u"Vantoro", client, std::move(owned));
  }
  void direct_mode() {
    host->use_window_mode(false);
    host->use_direct_mode(0);
  }

  ScopedRegistry registry;
  TempDir folder;
  RecordingClient client;
  FakeDisplay* fake = nullptr;
  ScriptPlayer* player = nullptr;
  std::unique_ptr<WindowHost> host;
};

TEST_F(ScriptPlayerTest, ReplaysInputFrameByFrameAndEnds) {
  start(
      "frame_ms 20\n"
      "tap 10 20\n"
      "key SOFT_LEFT\n"
      "text ab\n"
      "wait 2\n"
      "drag 0 0 30 60 3\n");
  direct_mode();
  std::vector<std::pair<uint32_t, std::string>> seen;  // frame, what
  // At each frame, records the player's frame number and how many pointer buttons the client has
  // had so far.
  client.on_frame = [&] { seen.emplace_back(player->frame(), std::to_string(client.pointer_buttons.size())); };
  host->run();
  EXPECT_TRUE(player->finished());
  // Frames 0 to 7 ran; the quit came at the boundary of frame 8.
  ASSERT_EQ(client.frame_times.size(), 8u);
  // The first frame's time is skipped; every later one must be frame_ms 20 as seconds.
  for (size_t i = 1; i < client.frame_times.size(); ++i) EXPECT_DOUBLE_EQ(client.frame_times[i], 0.02);

  // The tap's press and release, then the drag's press and release.
  ASSERT_EQ(client.pointer_buttons.size(), 4u);
  EXPECT_EQ(std::tie(client.pointer_buttons[0].x, client.pointer_buttons[0].y, client.pointer_buttons[0].pressed),
            std::make_tuple(10, 20, uint8_t(1)));
  EXPECT_EQ(client.pointer_buttons[1].pressed, 0);
  EXPECT_EQ(client.pointer_buttons[1].time - client.pointer_buttons[0].time, 20u);  // one frame later
  EXPECT_EQ(std::tie(client.pointer_buttons[3].x, client.pointer_buttons[3].y, client.pointer_buttons[3].cancelled),
            std::make_tuple(30, 60, uint8_t(0)));
  // The drag moves in even steps over its 3 frames: from (0, 0) to (30, 60) it passes (10, 20),
  // (20, 40) and (30, 60).
  ASSERT_EQ(client.pointer_moves.size(), 3u);
  EXPECT_EQ(std::tie(client.pointer_moves[0].x, client.pointer_moves[0].y), std::make_tuple(10, 20));
  EXPECT_EQ(std::tie(client.pointer_moves[2].x, client.pointer_moves[2].y), std::make_tuple(30, 60));

  // The key step gives a press and then a release.
  ASSERT_EQ(client.form_keys.size(), 2u);
  EXPECT_EQ(client.form_keys[0].key, key::soft_left);
  EXPECT_EQ(client.form_keys[1].pressed, 0);
  // Text is delivered one character per event.
  EXPECT_EQ(client.chars, (std::vector<std::u16string>{u"a", u"b"}));
  // The tap came in frame 0, the drag's press in frame 4 (after "wait 2").
  EXPECT_EQ(seen[0], std::make_pair(0u, std::string("1")));
  EXPECT_EQ(seen[4], std::make_pair(4u, std::string("3")));
}

TEST_F(ScriptPlayerTest, ElementsAreTappedAndHeldAtTheirCentreAndAMissingOneEndsTheScript) {
  start(
      "tap_element btnMenu\n"
      "hold_element icon0 3\n"
      "tap_element gone\n"
      "tap 1 1\n");
  // Known names map to points, and "gone" yields nullopt, which ends the script before "tap 1 1".
  player->set_element_locator([](const std::u16string& name) -> std::optional<Point> {
    if (name == u"btnMenu") return Point(40, 50);
    if (name == u"icon0") return Point(7, 8);
    return std::nullopt;
  });
  direct_mode();
  host->run();
  EXPECT_TRUE(player->finished());
  // Two presses and their releases; nothing after the missing element.
  ASSERT_EQ(client.pointer_buttons.size(), 4u);
  EXPECT_EQ(std::tie(client.pointer_buttons[0].x, client.pointer_buttons[0].y), std::make_tuple(40, 50));
  EXPECT_EQ(std::tie(client.pointer_buttons[2].x, client.pointer_buttons[2].y), std::make_tuple(7, 8));
  // With no frame_ms the frame is 40 ms, so holding 3 frames puts 120 ms between press and
  // release.
  EXPECT_EQ(client.pointer_buttons[3].time - client.pointer_buttons[2].time, 3u * 40u);
}

TEST_F(ScriptPlayerTest, SettleWaitsForAStillPictureThenTheScreenshotIsWritten) {
  std::string shot = (folder / "end.png").string();
  start("settle 50\n", shot);
  direct_mode();
  int drawn = 0;
  client.redraws_wanted = 1000;
  // Returns 0, 1, and so on up to 10, then stays at 10, so the picture stops changing after ten
  // changes.
  client.fill = [&] { return uint16_t(std::min(drawn++, 10)); };  // changes for 10 frames
  host->run();
  // Ten changing frames, five still ones, then the frame after the script.
  EXPECT_EQ(client.frame_times.size(), 17u);
  auto png = platform::read_png_565(shot);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 40);
  EXPECT_EQ(png->height, 30);
  // The screenshot holds 10, the final still colour.
  EXPECT_EQ(png->pixels[0], 10);
}

TEST_F(ScriptPlayerTest, WindowModeFramesAreTimerTicksOnTheVirtualClock) {
  start("wait 3\ntap 5 6\n");
  // Only window mode is turned off, without direct mode; frames then come as timer ticks on the
  // player's clock.
  host->use_window_mode(false);
  host->run();
  ASSERT_EQ(client.pointer_buttons.size(), 2u);
  // Three waited frames at 40 ms put the tap at 120 ms.
  EXPECT_EQ(client.pointer_buttons[0].time, 3u * 40u);
  EXPECT_EQ(client.frame_times, (std::vector<double>(client.frame_times.size(), 0.04)));
  EXPECT_GE(client.renders.size(), 4u);
}

TEST_F(ScriptPlayerTest, UserInputIsIgnoredButScreenChangesAndQuitPass) {
  // The long wait keeps the script running, so the close request ends the run before the script
  // finishes.
  start("wait 1000\n");
  direct_mode();
  platform::Event typed;
  typed.type = platform::EventType::text;
  typed.text = u"x";
  fake->push(typed);
  // The screen is changed before display_changed is pushed, so the host reads the new size when
  // the event arrives.
  fake->screen = DisplayInfo{30, 40, 0, 0, 30, 40, 1, 96};
  platform::Event rotated;
  rotated.type = platform::EventType::display_changed;
  fake->push(rotated);
  platform::Event close;
  close.type = platform::EventType::close_requested;
  fake->push(close);
  host->run();
  EXPECT_TRUE(client.chars.empty());
  EXPECT_EQ(host->client_info().screen_width, 30) << "the rotation reached the window host";
  EXPECT_FALSE(player->finished());
}

}  // namespace
