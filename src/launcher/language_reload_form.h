// The form that stands on the stack for one frame after a language change:
// on that frame it sends the skin's reload to every screen (which rebuild
// themselves with the new texts) and removes itself, so that the reload
// happens behind a still picture of the old screen.
#pragma once
#include "skin/form.h"
#include "skin/properties.h"

class LanguageReloadForm final : public Form {
 public:
  explicit LanguageReloadForm(Properties& skin) : skin_(skin) {}
  ~LanguageReloadForm() override;

  // Pushes the form as an overlay.
  void start();
  void life_cycle(double dt) override;

 private:
  Properties& skin_;
};
