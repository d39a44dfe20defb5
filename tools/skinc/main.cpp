// vantoro-skinc: compiles skin sources (skins/README.md) into skin files and
// writes skin files back as source text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/utf.h"
#include "render_command.h"
#include "skin/compiler/skin_source_compiler.h"
#include "skin/compiler/skin_source_dumper.h"

namespace {

// Printed after usage errors and by --help; only --help adds render_usage after it.
const char usage[] =
    "usage: vantoro-skinc SOURCE OUTPUT.skin\n"
    "       vantoro-skinc --dump FILE.skin [-o OUTPUT]\n"
    "       vantoro-skinc --help\n"
    "\n"
    "  SOURCE OUTPUT.skin     compile a skin source into a skin file\n"
    "  --dump FILE.skin       write a skin file as source text, to standard\n"
    "                         output or to the file given with -o\n"
    "\n"
    "The source format is described in skins/README.md.\n";

using Args = std::vector<std::string_view>;

// Usage errors exit with 2 and print the usage text; other failures use fail, which exits with 1
// and prints only the message.
int fail_usage(const std::string& message) {
  std::fprintf(stderr, "vantoro-skinc: %s\n%s", message.c_str(), usage);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "vantoro-skinc: %s\n", message.c_str());
  return 1;
}

// Reads the whole file in binary mode. A failed open or a bad stream gives nullopt, and an empty
// file gives "".
std::optional<std::string> read_file(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool write_file(std::string_view path, std::string_view bytes) {
  return write_file_atomically(from_utf8(path), bytes);
}

// Warnings are printed even when compiling fails. The output is written only for a successful
// result.
int run_compile(const Args& args) {
  if (args.size() != 2) return fail_usage("compiling needs a source and an output file");
  auto source = read_file(args[0]);
  if (!source) return fail("cannot read " + std::string(args[0]));
  SkinCompileResult result = compile_skin_source(*source, args[0]);
  for (const auto& warning : result.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (!result.ok()) return fail(result.error);
  std::string_view bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
  if (!write_file(args[1], bytes)) return fail("cannot write " + std::string(args[1]));
  return 0;
}

// Arguments may come in any order, such as "-o out a.skin". A second -o, a trailing -o or a second
// input is reported as an unexpected argument.
int run_dump(const Args& args) {
  std::optional<std::string_view> input, output;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && !output) {
      output = args[++i];
    } else if (!input && args[i] != "-o") {
      input = args[i];
    } else {
      return fail_usage("unexpected argument " + std::string(args[i]));
    }
  }
  if (!input) return fail_usage("--dump needs a skin file");
  auto bytes = read_file(*input);
  if (!bytes) return fail("cannot read " + std::string(*input));
  SkinDumpResult result =
      dump_skin_file(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!result.ok()) return fail(std::string(*input) + ": " + result.error);
  if (!output) {
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    // A failed flush turns a finished dump into exit status 1.
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the standard output");
  }
  return write_file(*output, result.text) ? 0 : fail("cannot write " + std::string(*output));
}

int run_help(const Args&) {
  std::fputs(usage, stdout);
  std::fputs(render_usage, stdout);
  return 0;
}

struct Command {
  std::string_view option;  // empty: the command taken when no option is given
  int (*run)(const Args& args);
};

// Options match exactly and are tried in order. The entry with an empty option must stay last,
// because it takes any first argument that does not start with '-'.
const Command commands[] = {
    {"--help", run_help},
    {"-h", run_help},
    {"--dump", run_dump},
    {"--render", run_render},
    {"", run_compile},
};

}  // namespace

// An option entry gets the arguments after the option, while the compile entry gets all of them:
// "--dump x.skin" calls run_dump({"x.skin"}), and "src out.skin" calls run_compile with both. An
// unknown first argument starting with '-' reaches the empty entry, breaks out of the loop and is
// reported.
int main(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  if (args.empty()) return fail_usage("nothing to do");
  for (const Command& command : commands) {
    if (command.option.empty()) {
      if (args[0].starts_with("-")) break;
      return command.run(args);
    }
    if (args[0] == command.option) return command.run(Args(args.begin() + 1, args.end()));
  }
  return fail_usage("unknown option " + std::string(args[0]));
}
