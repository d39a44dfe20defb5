/*
 * Tests parse_program_options: the defaults with no arguments, options written as separate or "="
 * values, plain words gathered into the command line, and the refusal of malformed arguments with
 * a usage text.
 */
#include "app/program_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramOptions, DefaultsAndValues) {
  ProgramOptions options;
  std::string error;
  ASSERT_TRUE(parse_program_options({}, options, error));
  EXPECT_EQ(options.display.width, 480);
  EXPECT_EQ(options.display.height, 800);
  EXPECT_EQ(options.display.dpi, 96);
  EXPECT_FALSE(options.display.full_screen);
  EXPECT_TRUE(options.screenshot.empty());
  EXPECT_TRUE(options.command_line.empty());

  // After "--" every word, even one that looks like an option, joins the command line; the words
  // are joined by single spaces, giving "autorun --size x".
  ASSERT_TRUE(parse_program_options({"--size", "240x320", "--dpi=192", "autorun", "--fullscreen", "--screenshot",
                                     "out.png", "--script=in.txt", "--", "--size", "x"},
                                    options, error))
      << error;
  EXPECT_EQ(options.display.width, 240);
  EXPECT_EQ(options.display.height, 320);
  EXPECT_EQ(options.display.dpi, 192);
  EXPECT_TRUE(options.display.full_screen);
  EXPECT_EQ(options.screenshot, "out.png");
  EXPECT_EQ(options.script, "in.txt");
  EXPECT_EQ(options.command_line, u"autorun --size x");
  EXPECT_FALSE(options.help);

  // The same options object is parsed again: its command line is replaced, not appended to.
  ASSERT_TRUE(parse_program_options({"--help", "autorun"}, options, error)) << error;
  EXPECT_TRUE(options.help);
  EXPECT_EQ(options.command_line, u"autorun");
}

TEST(ProgramOptions, BadArgumentsAreRefusedWithAReason) {
  // Each case fails for one reason: a missing, malformed, zero, negative or oversize size, a bad
  // dpi, an empty screenshot name, a misspelt flag, or a value given to a flag.
  const std::vector<std::vector<std::string>> cases = {
      {"--size"},        {"--size", "480"},     {"--size", "0x800"}, {"--size", "480x800x2"},
      {"--size", "-4x5"}, {"--dpi", "abc"},      {"--dpi", "0"},      {"--screenshot="},
      {"--fulscreen"},   {"--fullscreen=yes"},  {"--help=yes"},  {"--size", "99999x10"},
  };
  for (const auto& arguments : cases) {
    ProgramOptions options;
    std::string error;
    EXPECT_FALSE(parse_program_options(arguments, options, error)) << arguments[0];
    EXPECT_NE(error.find("usage:"), std::string::npos);
  }
}

}  // namespace
