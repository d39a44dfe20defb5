// The launcher's built skins and language files, loaded the way the launcher
// loads them, on an application with a fake display: the ground for the tests
// of the default look (and for writing previews of its screens).
#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "app/application.h"
#include "gfx/render_surface.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"

// The application folder of this build: skins/bin, the *.lng files, help/.
std::filesystem::path app_folder();

// Stands in for the knob kind "unlock_button", which lives with the launcher
// screens: a button, so that tests can tell the knob's kind by its class.
class UnlockKnob : public Button {
 public:
  using Button::Button;
};

struct ScreenSetup {
  Point size{240, 320};
  int32_t dpi = 96;
  std::string language = "english";

  std::string label() const;  // "240x320", "480x640@192", "240x320-russian"
};

// Test names and messages show the label.
void PrintTo(const ScreenSetup& setup, std::ostream* out);

class SkinScreens {
 public:
  explicit SkinScreens(const ScreenSetup& setup);
  ~SkinScreens();
  SkinScreens(const SkinScreens&) = delete;
  SkinScreens& operator=(const SkinScreens&) = delete;

  const ScreenSetup& setup() const { return setup_; }
  Application& app() { return *app_; }
  Properties& main_skin() { return main_; }
  Properties& splash_skin() { return splash_; }
  // Skin points per pixel: 2 on a high-density screen.
  int32_t scale() const { return main_.high_density() ? 2 : 1; }

  // A form built from a named node; throws skin::NodeNotFoundInSkin when
  // the skin has none.
  std::unique_ptr<Form> build(Properties& skin, std::u16string_view node);
  // Places the form over the whole screen.
  void lay_out(Node& form);
  // The frames of the application (forms, transitions, overlays) for `seconds`.
  void run_frames(double seconds);
  // What the application shows now.
  RenderSurface frame();
  // The form alone, drawn over black at the screen size.
  RenderSurface paint(Node& form);
  // Writes <$VANTORO_SKIN_PREVIEWS>/<name>-<setup label>.png when that
  // variable names a folder; nothing otherwise.
  void keep_preview(const RenderSurface& frame, const std::string& name) const;

 private:
  ScreenSetup setup_;
  std::unique_ptr<Application> app_;
  Properties splash_;
  Properties main_;
};
