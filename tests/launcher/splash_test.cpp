// The splash screen's second stage: it waits for the picture behind it to
// dim, then loads the language and the main skin and hands over to the main
// screen, locked only for "autorun".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "launcher/splash_form.h"
#include "screen_fixture.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

namespace fs = std::filesystem;

class SplashTest : public ScreenFixture {
 protected:
  SplashTest() {
    // The main skin where the splash looks for it: in the application folder.
    const fs::path fixtures = fs::path(VANTORO_TEST_DIR) / "fixtures/skins";
    std::ifstream in(fixtures / "default.skinsrc");
    std::stringstream source;
    source << in.rdbuf();
    const SkinCompileResult compiled = compile_skin_source(source.str(), "default.skinsrc");
    write_bytes(app_folder() / "skins/bin/default.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
    fs::copy(fixtures / "test", app_folder() / "skins/bin/test");
    const SkinCompileResult splash = compile_skin_source("node Splash { child color c { color = color #303060 } }", "s");
    EXPECT_TRUE(splash_skin_.load_skin_bytes(splash.bytes, u"", app_->client_info()));
  }

  Properties splash_skin_;
};

TEST_F(SplashTest, SecondStageWaitsForTheDimmedBackgroundThenShowsTheMainScreen) {
  SplashForm splash(splash_skin_, u"");
  ASSERT_EQ(top(), &splash);
  for (int i = 0; i < 8; ++i) {
    frame();
    EXPECT_EQ(splash.main_screen(), nullptr) << "frame " << i;
  }
  EXPECT_EQ(app_->brightness(), 128);
  frame();
  ASSERT_NE(splash.main_screen(), nullptr);
  EXPECT_EQ(top(), splash.main_screen());
  EXPECT_EQ(app_->listener(), splash.main_screen());
  EXPECT_FALSE(splash.main_screen()->locked());
  EXPECT_EQ(app_->forms().size(), 1u) << "the splash left the stack";
}

TEST_F(SplashTest, OnlyAutorunExactlyStartsLocked) {
  for (const std::u16string command_line : {u"autorun", u"Autorun", u"autorun ", u"", u"other"}) {
    SplashForm splash(splash_skin_, command_line);
    frames(9);
    ASSERT_NE(splash.main_screen(), nullptr);
    EXPECT_EQ(splash.main_screen()->locked(), command_line == u"autorun") << to_utf8(command_line);
  }
}

TEST_F(SplashTest, WithoutALanguageTheSplashGoesAndTheLoopEnds) {
  fs::remove(app_folder() / "english.lng");
  SplashForm splash(splash_skin_, u"");
  frames(9);
  EXPECT_EQ(splash.main_screen(), nullptr);
  EXPECT_TRUE(app_->forms().empty());
  ASSERT_EQ(display_->messages.size(), 1u);
  EXPECT_EQ(to_utf8(display_->messages[0]).rfind("Vantoro: No languages, please reinstall\n", 0), 0u);
}

}  // namespace
