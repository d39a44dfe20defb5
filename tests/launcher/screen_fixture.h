// The launcher's screens in-process: an application on a fake 240x320
// display, the fixture skin and languages, a catalogue of the test's own
// (private desktop, registry, application folder, window list) and helpers
// to run frames and tap.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "launcher/main_screen.h"
#include "support/catalogue_fixture.h"
#include "skin/properties.h"
#include "support/fake_display.h"

class ScreenFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 240;
  static constexpr int32_t kHeight = 320;

  ScreenFixture();
  ~ScreenFixture() override;

  // Builds the main screen, pushes it and draws a frame; unlocked unless asked.
  MainScreen& start(bool unlocked = true);
  void frame(double dt = 0.04);
  void frames(int count, double dt = 0.04);
  void press(int32_t x, int32_t y);
  void move(int32_t x, int32_t y);
  void release(int32_t x, int32_t y);
  void tap(int32_t x, int32_t y);
  // Where a person would touch what the top form shows as `shown`: the
  // element of that name, else the element showing that text (an icon's
  // caption, a menu row). Fails the test when nothing shows it.
  Point where(std::u16string_view shown) const;
  void tap(std::u16string_view shown);
  // Holds until the item menu opens, then lets go.
  void hold(std::u16string_view shown);
  // A key by its name ("Down", "Enter", "Backspace", "SOFT_LEFT", "*"), as
  // the window host gets it from the display: down, up, or a press (down, a
  // frame, up, a frame).
  void key_down(std::string_view name);
  void key_up(std::string_view name);
  void key(std::string_view name);
  // The escape key (the phone's back key), which shares Backspace's code.
  void escape();
  // Typed text, as the display delivers it, a frame after.
  void type(const std::u16string& text);
  // Moves the virtual clock and runs the timers that came due.
  void advance(uint32_t milliseconds);
  uint16_t pixel(int32_t x, int32_t y) const;

  // A desktop entry in the user's applications that runs `exec`.
  void add_program(const std::string& file, const std::string& name, const std::string& exec);
  // The keys of the menu's page.
  std::vector<std::u16string> menu_keys() const;
  Node* top() const { return app_->top_form(); }
  std::filesystem::path app_folder() const { return catalogue_.app(); }
  std::u16string path16(const std::filesystem::path& path) const;

  CatalogueFixture catalogue_;
  FakeDisplay* display_ = nullptr;  // owned by the application
  std::unique_ptr<Application> app_;
  std::unique_ptr<ScopedNodeKinds> launcher_kinds_;
  Properties skin_;
  std::unique_ptr<MainScreen> screen_;
  RenderSurface target_;
};
