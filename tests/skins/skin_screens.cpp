/*
 * Stands up a real Application over a FakeDisplay of the setup's size and dpi. It registers the
 * UnlockKnob kind and loads the splash skin, the setup's language and the default skin from the
 * built program folder. Tests then build forms from skin nodes and place them at full screen with
 * lay_out. From there they either paint one form alone, or run the application's frames and render
 * its stack. keep_preview writes any frame as a PNG when VANTORO_SKIN_PREVIEWS names a folder. The
 * destructor empties the form stack before unregistering the kind the constructor registered.
 */
#include "skin_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/pixel_buffer.h"
#include "platform/png_writer.h"
#include "base/utf.h"
#include "skin/skin_errors.h"
#include "support/fake_display.h"

namespace {

const NodeKind knob_kinds[] = {
    {u"unlock_button", make_node<UnlockKnob>},
};

}  // namespace

std::filesystem::path app_folder() { return std::filesystem::path(VANTORO_BINARY_DIR) / "vantoro"; }

// 240x320 at 96 dpi in English gives 240x320, while 480x800 at 192 gives 480x800@192; Russian adds
// -russian.
std::string ScreenSetup::label() const {
  std::string out = std::to_string(size.x) + "x" + std::to_string(size.y);
  if (dpi != 96) out += "@" + std::to_string(dpi);
  if (language != "english") out += "-" + language;
  return out;
}

SkinScreens::SkinScreens(const ScreenSetup& setup) : setup_(setup) {
  auto display = std::make_unique<FakeDisplay>();
  display->screen = DisplayInfo{setup.size.x, setup.size.y, 0, 0, setup.size.x, setup.size.y, 0, setup.dpi};
  app_ = std::make_unique<Application>(u"Vantoro", std::move(display));
  app_->use_window_mode(false);
  app_->use_direct_mode(0);
  register_node_kinds(knob_kinds);

  const std::filesystem::path bin = app_folder() / "skins" / "bin";
  const DisplayInfo client = app_->client_info();
  EXPECT_TRUE(splash_.load_skin(from_utf8((bin / "splash.skin").string()), client));
  // The language is loaded before the default skin. A failed load is reported but does not stop
  // construction.
  EXPECT_TRUE(main_.reload_language(from_utf8((app_folder() / (setup.language + ".lng")).string())));
  EXPECT_TRUE(main_.load_skin(from_utf8((bin / "default.skin").string()), client));
}

SkinScreens::~SkinScreens() {
  // Forms still on the stack belong to the tests; they are gone by now.
  while (Node* top = app_->top_form()) app_->remove_form(*top);
  unregister_node_kinds(knob_kinds);
}

std::unique_ptr<Form> SkinScreens::build(Properties& skin, std::u16string_view node) {
  auto form = std::make_unique<Form>();
  if (!form->load_from_skin(skin, node)) throw skin::NodeNotFoundInSkin(std::u16string(node));
  return form;
}

void SkinScreens::lay_out(Node& form) {
  form.set_visible(true);
  form.set_x(0, setup_.size.x);
  form.set_y(0, setup_.size.y);
}

void SkinScreens::run_frames(double seconds) {
  RenderSurface scratch(setup_.size);
  // Advances the application in 0.04 s steps, rendering each step onto a scratch surface that is
  // then dropped.
  for (double t = 0; t < seconds; t += 0.04) {
    app_->life_cycle(0.04);
    app_->render(scratch);
  }
}

RenderSurface SkinScreens::frame() {
  // Renders the stack as it is, without advancing time.
  RenderSurface surface(setup_.size);
  app_->render(surface);
  return surface;
}

RenderSurface SkinScreens::paint(Node& form) {
  RenderSurface surface(setup_.size);
  // Fills black first, then paints only the given form at the origin, not the application's stack.
  surface.fill(Point(), setup_.size, Color(0, 0, 0));
  form.paint(surface, Point());
  return surface;
}

void SkinScreens::keep_preview(const RenderSurface& frame, const std::string& name) const {
  const char* folder = std::getenv("VANTORO_SKIN_PREVIEWS");
  // An unset or empty variable, or a frame without a buffer, writes nothing.
  if (!folder || !*folder || !frame.buffer()) return;
  const PixelBuffer& pixels = *frame.buffer();
  const std::string file = std::string(folder) + "/" + name + "-" + setup_.label() + ".png";
  EXPECT_TRUE(platform::write_png(file, pixels.width(), pixels.height(), pixels.pixels(),
                                  static_cast<size_t>(pixels.pitch())));
}

// gtest calls this to print a ScreenSetup parameter in failure messages.
void PrintTo(const ScreenSetup& setup, std::ostream* out) { *out << setup.label(); }
