/*
 * Tests parse_script, which turns each command line into a ScriptStep holding its line number and
 * its numbers, key, text or path. Comments and blank lines are skipped, and surrounding spaces and
 * a CR are trimmed. A failed parse names the line in its error and leaves the step list unchanged.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace {

using Kind = ScriptStep::Kind;

TEST(Script, ParsesEveryCommand) {
  const char* source =
      "# start\n"
      "\n"
      "frame_ms 20\r\n"
      "  wait 3  \n"
      "settle\n"
      "settle 40\n"
      "tap 10 -20\n"
      "hold 1 2 15\n"
      "drag 0 0 100 -50 4\n"
      "key SOFT_LEFT\n"
      "keydown Backspace\n"
      "keyup #\n"
      "text h\xC3\xA9 llo \n"
      "screenshot out dir/a.png\n"
      "tap_element btnMenu\n"
      "hold_element icon3 20\n"
      "pause 250";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(parse_script(source, steps, error)) << error;
  ASSERT_EQ(steps.size(), 15u);
  EXPECT_EQ(steps[0].kind, Kind::frame_ms);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].numbers, std::vector<int32_t>{3});
  // settle without a number means 500.
  EXPECT_EQ(steps[2].numbers, std::vector<int32_t>{500});
  EXPECT_EQ(steps[3].numbers, std::vector<int32_t>{40});
  EXPECT_EQ(steps[4].numbers, (std::vector<int32_t>{10, -20}));
  EXPECT_EQ(steps[6].numbers, (std::vector<int32_t>{0, 0, 100, -50, 4}));
  // Key names map to virtual keys: SOFT_LEFT to f1, Backspace to back and "#" to f9.
  EXPECT_EQ(steps[7].virtual_key, vk::f1);
  EXPECT_EQ(steps[8].kind, Kind::key_down);
  EXPECT_EQ(steps[8].virtual_key, vk::back);
  EXPECT_EQ(steps[9].virtual_key, vk::f9);
  // Text is decoded from UTF-8, so C3 A9 becomes U+00E9; inner spaces stay and the trailing one is
  // trimmed.
  EXPECT_EQ(steps[10].text, u"h\u00E9 llo");
  // A screenshot path keeps its inner space.
  EXPECT_EQ(steps[11].path, "out dir/a.png");
  EXPECT_EQ(steps[12].kind, Kind::tap_element);
  EXPECT_EQ(steps[12].text, u"btnMenu");
  EXPECT_EQ(steps[13].kind, Kind::hold_element);
  EXPECT_EQ(steps[13].text, u"icon3");
  EXPECT_EQ(steps[13].numbers, std::vector<int32_t>{20});
  EXPECT_EQ(steps[14].kind, Kind::pause);
  EXPECT_EQ(steps[14].numbers, std::vector<int32_t>{250});
}

TEST(Script, ErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump 1", "line 1: unknown command"},
      {"wait\n", "line 1: wait takes 1 numbers"},
      {"\ntap 1", "line 2: tap takes 2 numbers"},
      {"tap 1 x", "line 1: \"x\" is not a number"},
      {"tap 1 2 3", "line 1: tap takes 2 numbers"},
      {"hold 1 2 0", "line 1: a frame count"},
      {"drag 0 0 1 1 0", "line 1: a frame count"},
      {"wait -1", "line 1: a frame count"},
      {"settle 0", "line 1: a frame count"},
      {"frame_ms 0", "line 1: frame_ms must be"},
      {"pause 0", "line 1: pause must be"},
      {"pause 60001", "line 1: pause must be"},
      {"tap 2000000 0", "line 1: a coordinate"},
      {"wait 99999999999", "line 1: \"99999999999\" is not a number"},
      {"key enter", "line 1: unknown key name"},
      {"key Esc", "line 1: no key produces"},
      {"key None", "line 1: no key produces"},
      {"key A B", "line 1: one key name"},
      {"text", "line 1: text to type"},
      {"screenshot", "line 1: file name"},
      {"tap_element", "line 1: tap_element takes a name"},
      {"tap_element a b", "line 1: tap_element takes a name"},
      {"hold_element a", "line 1: hold_element takes a name and a frame count"},
      {"hold_element a 0", "line 1: a frame count"},
  };
  for (const auto& [source, expected] : cases) {
    // Starts with one step, so a parse that appended anything before failing would show up.
    std::vector<ScriptStep> steps = {ScriptStep{}};
    std::string error;
    EXPECT_FALSE(parse_script(source, steps, error)) << source;
    // rfind at position 0 returns 0 only when the error begins with the expected text.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << source << " -> " << error;
    EXPECT_EQ(steps.size(), 1u) << "partly accepted: " << source;
  }
}

}  // namespace
