// Which SDL video driver the program asks for, from the environment and
// what the Wayland compositor offers; and the density of the real screen.
#include "platform/linux/sdl/video_driver.h"

#include <gtest/gtest.h>

#include "platform/linux/sdl/screen_density.h"

namespace platform::sdl {
namespace {

using wayland::CompositorOffers;

CompositorOffers offers(bool seat, bool shell) {
  CompositorOffers o;
  o.seat = seat;
  o.shell = shell;
  return o;
}

TEST(VideoDriver, WaylandWhenItsCompositorCanHostSdlElseX11OrARefusal) {
  struct Case {
    const char* forced;
    std::optional<CompositorOffers> wayland;
    bool x11;
    const char* drivers;
    bool refused;
    const char* note_part;
  };
  const Case cases[] = {
      {"", std::nullopt, false, "", false, ""},                          // SDL's own order (KMS/DRM, offscreen)
      {"", std::nullopt, true, "", false, ""},                           // plain X11
      {"", offers(true, true), true, "wayland", false, ""},              // preferred over XWayland
      {"", offers(false, true), true, "x11", false, "no wl_seat"},       // no input devices: XWayland
      {"", offers(true, false), false, "", true, "xdg_wm_base"},         // nothing can host the window
      {"", offers(false, false), false, "", true, "wl_seat and xdg_wm_base"},
      {"wayland", offers(false, true), true, "x11", false, "no wl_seat"},  // a forced Wayland that would crash
      {"wayland", offers(true, true), false, "wayland", false, ""},
      {"x11", offers(false, false), true, "x11", false, ""},             // the compositor does not matter
      {"offscreen", std::nullopt, false, "offscreen", false, ""},
  };
  for (const Case& c : cases) {
    const VideoChoice choice = choose_video_driver(VideoEnvironment{c.forced, c.wayland, c.x11});
    const std::string what = std::string("forced=") + c.forced + " x11=" + (c.x11 ? "yes" : "no");
    EXPECT_EQ(choice.drivers, c.drivers) << what;
    EXPECT_EQ(!choice.refusal.empty(), c.refused) << what;
    const std::string& said = c.refused ? choice.refusal : choice.note;
    EXPECT_NE(said.find(c.note_part), std::string::npos) << what << ": " << said;
  }
  EXPECT_FALSE(wayland_matters("x11"));
  EXPECT_TRUE(wayland_matters("wayland,x11"));
}

TEST(ScreenDensity, ScaleAndPhysicalSizeOrTheGivenDpi) {
  struct Case {
    int32_t given, scale;
    double physical;
    int32_t dpi;
  };
  const Case cases[] = {
      {0, 1, 0, 96},      {0, 2, 0, 192},     {0, 3, 0, 288},  // the compositor's scale
      {0, 1, 92, 96},     {0, 1, 290.4, 290}, {0, 2, 150, 192},  // physical density above the scale's
      {0, 1, 5, 96},      {0, 1, 5000, 96},                      // sizes out of reason are ignored
      {0, 0, 0, 96},      {120, 2, 300, 120},                    // --dpi wins
  };
  for (const Case& c : cases)
    EXPECT_EQ(screen_dpi(c.given, c.scale, c.physical), c.dpi) << c.given << " " << c.scale << " " << c.physical;
}

}  // namespace
}  // namespace platform::sdl
