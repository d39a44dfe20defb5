/*
 * Runs the built vantoro-skinc program as a child process and checks its exit status, standard
 * output, standard error and the files it writes. A source is compiled to a .skin file and then
 * dumped back, once to standard output and once to a file given with -o, and both must match the
 * source byte for byte. Bad input must exit 1 with a message, and wrong usage must exit 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_paths.h"

namespace {

using Result = ProgramRun;

// args is taken by value so the tool's path can be put in front as the program to run without
// changing the caller's vector.
Result skinc(std::vector<std::string> args) {
  args.insert(args.begin(), VANTORO_BINARY_DIR "/bin/vantoro-skinc");
  return run_program(std::move(args));
}

// The source is already in the exact form --dump prints it, with four-space indents and a final
// newline, so the round trip can be compared as a plain string.
const char* const source = "node Main {\n    child image logo {\n        src = picture \"art/logo\" 0 0 16 16\n    }\n}\n";

TEST(SkincTool, CompilesAndDumpsBack) {
  TempDir dir;
  write_bytes(dir / "main.skinsrc", source);
  Result compiled = skinc({(dir / "main.skinsrc").string(), (dir / "main.skin").string()});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  EXPECT_EQ(compiled.err, "");

  Result to_stdout = skinc({"--dump", (dir / "main.skin").string()});
  EXPECT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_stdout.out, source);

  Result to_file = skinc({"--dump", (dir / "main.skin").string(), "-o", (dir / "back.skinsrc").string()});
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(read_bytes(dir / "back.skinsrc"), source);
}

TEST(SkincTool, FailuresExitNonZeroAndSayWhy) {
  TempDir dir;
  write_bytes(dir / "bad.skinsrc", "node Main {\n  x = colour #000000\n}\n");
  std::string bad = (dir / "bad.skinsrc").string();
  Result r = skinc({bad, (dir / "out.skin").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vantoro-skinc: " + bad +
                       ":2: unknown type 'colour' (expected integer, font, point, string, picture or color)\n");
  // A compile that fails leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.skin"));

  write_bytes(dir / "not.skin", "plain text, not a skin at all, and long enough to hold a header..............");
  r = skinc({"--dump", (dir / "not.skin").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a skin file"), std::string::npos);

  EXPECT_EQ(skinc({(dir / "missing.skinsrc").string(), (dir / "o.skin").string()}).status, 1);
  // Status 2 means wrong usage (no arguments, an unknown option, a single argument), while status
  // 1 means input that cannot be read or compiled.
  EXPECT_EQ(skinc({}).status, 2);
  EXPECT_EQ(skinc({"--bogus"}).status, 2);
  EXPECT_EQ(skinc({"only-one-argument"}).status, 2);
}

TEST(SkincTool, HelpGoesToStandardOutput) {
  Result r = skinc({"--help"});
  EXPECT_EQ(r.status, 0);
  // Help exits 0 and prints the usage line on standard output, not standard error.
  EXPECT_NE(r.out.find("usage: vantoro-skinc SOURCE OUTPUT.skin"), std::string::npos);
}

}  // namespace
