// Help on a desktop where nothing opens HTML: the page's text in the
// launcher, on the skin's help page or, without one, in a message box.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/file.h"
#include "launcher/help_screen.h"
#include "screen_fixture.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

class HelpScreenTest : public ScreenFixture {
 protected:
  HelpScreenTest() {
    std::u16string text;
    for (int i = 1; i <= 60; ++i) text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
    help_ = text;
    write_bytes(app_folder() / "help_english.txt", to_utf8(help_));  // the fixture language's Help_link
  }

  // Runs frames and the start watch until the help screen is up.
  void wait_for_help(MainScreen& screen) {
    for (int i = 0; i < 300 && top() != &screen.help(); ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the opener runs meanwhile
      advance(50);
    }
  }

  std::u16string help_;
};

TEST_F(HelpScreenTest, WithoutAProgramForHtmlTheHelpIsShownHereAndScrolls) {
  const struct {
    const char* what;
    bool opener_fails;  // a program for HTML is set up, but the opener ends with a failure
  } cases[] = {{"nothing opens HTML", false}, {"the desktop's opener fails", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.opener_fails) {
      XdgFixture& xdg = catalogue_.xdg();
      xdg.add_application(xdg.user_applications(), "browser.desktop", "Browser", "true", "MimeType=text/html;\n");
      std::filesystem::create_directories(xdg.root() / "bin");
      std::filesystem::create_symlink("/usr/bin/false", xdg.root() / "bin/xdg-open");
      xdg.set_env("PATH", (xdg.root() / "bin").c_str());
    }
    screen_.reset();
    MainScreen& screen = start();
    screen.show_help();
    EXPECT_EQ(top() == &screen.help(), !c.opener_fails) << "with an opener, the text waits for its failure";
    wait_for_help(screen);
    ASSERT_EQ(top(), &screen.help());
    const Text& text = *screen.help().text();
    EXPECT_EQ(text.text(), help_);
    frame();
    // Sixty lines do not fit: a drag upwards scrolls them.
    const Point middle(kWidth / 2, kHeight / 2);
    press(middle.x, middle.y);
    for (int32_t dy = 10; dy <= 120; dy += 10) move(middle.x, middle.y - dy);
    release(middle.x, middle.y - 120);
    EXPECT_GT(text.scroll_y(), 60) << "the text follows the finger";
    EXPECT_TRUE(display_->messages.empty());
    tap(u"back");
    frames(10);
    EXPECT_EQ(top(), &screen);
  }
}

TEST_F(HelpScreenTest, ASkinWithoutAHelpPageShowsTheTextInAMessageBox) {
  const std::filesystem::path skins = std::filesystem::path(VANTORO_TEST_DIR) / "fixtures/skins";
  std::ifstream in(skins / "default.skinsrc");
  std::stringstream source;
  source << in.rdbuf();
  std::string text = source.str();
  text.replace(text.find("node Help {"), 11, "node Elsewhere {");
  const SkinCompileResult compiled = compile_skin_source(text, "default.skinsrc");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  ASSERT_TRUE(skin_.load_skin_bytes(compiled.bytes, path16(skins), app_->client_info()));
  MainScreen& screen = start();
  EXPECT_FALSE(screen.help().available());
  screen.show_help();
  EXPECT_EQ(top(), &screen);
  EXPECT_EQ(display_->messages, std::vector<std::u16string>{u"Vantoro: " + help_});
}

}  // namespace
