// The program's display as the launcher opens it: the real SDL window
// (headless on the offscreen driver) under a script player.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window_host.h"
#include "app/script_player.h"
#include "platform/png_writer.h"
#include "recording_client.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

TEST(ProgramDisplay, ScriptRunsOnTheRealWindowAndWritesTheScreenshot) {
  // The final 0 keeps any driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ScopedRegistry registry;
  TempDir folder;
  // The script taps at (3, 4), waits two frames, then saves middle.png; the command line also asks
  // for end.png.
  write_bytes(folder / "run.txt", "tap 3 4\nwait 2\nscreenshot " + (folder / "middle.png").string() + "\n");
  ProgramOptions options;
  std::string error;
  ASSERT_TRUE(parse_program_options({"--size", "32x24", "--script", (folder / "run.txt").string(), "--screenshot",
                                     (folder / "end.png").string()},
                                    options, error));
  std::unique_ptr<platform::Display> display = open_program_display(options, error);
  ASSERT_TRUE(display) << error;
  RecordingClient client;
  // Many redraws keep every frame drawn; fill paints RGB565 green until a pointer button has
  // arrived and red after it, so each screenshot shows whether the tap came before it.
  client.redraws_wanted = 1000;
  client.fill = [&] { return uint16_t(client.pointer_buttons.empty() ? 0x07E0 : 0xF800); };
  {
    WindowHost host(u"Vantoro", client, std::move(display));
    host.use_window_mode(false);
    host.use_direct_mode(0);
    host.run();
  }
  // The checks run after the host's block has ended.
  EXPECT_EQ(client.pointer_buttons.size(), 2u);
  // The first frame covers the full 32x24 asked for by --size.
  EXPECT_EQ(client.renders.front(), (platform::Rect{0, 0, 32, 24}));
  auto middle = platform::read_png_565((folder / "middle.png").string());
  auto end = platform::read_png_565((folder / "end.png").string());
  ASSERT_TRUE(middle);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->width, 32);
  EXPECT_EQ(end->pixels[0], 0xF800);
  EXPECT_EQ(middle->pixels[5], 0xF800);
}

TEST(ProgramDisplay, MissingOrBadScriptIsRefusedBeforeAWindowOpens) {
  TempDir folder;
  write_bytes(folder / "bad.txt", "tap 1\n");
  // none.txt is never written, and bad.txt's tap lacks a coordinate; both must fail with the path
  // named in the error.
  for (std::string path : {(folder / "none.txt").string(), (folder / "bad.txt").string()}) {
    ProgramOptions options;
    options.script = path;
    std::string error;
    EXPECT_FALSE(open_program_display(options, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
