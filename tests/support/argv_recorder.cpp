#include "support/argv_recorder.h"

#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

std::string read_all(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

// Runs before main(): a stand-in records and leaves.
[[maybe_unused]] const bool recorded = [] {
  const char* file = std::getenv("VANTORO_RECORD_ARGV");
  if (!file || !*file) return false;
  // /proc/self/cmdline already ends each argument with a NUL, so it is copied unchanged.
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string record = read_all(cmdline);
  // The extra NUL puts the input after an empty element: arguments a and b with input x give
  // a\0b\0\0x, which reads back as a, b, "", x.
  if (std::getenv("VANTORO_RECORD_STDIN")) record += '\0' + read_all(std::cin);
  // Written beside and renamed, so the test never reads half a record.
  const std::string temp = std::string(file) + ".part" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary);
    out << record;
  }
  rename(temp.c_str(), file);
  _exit(0);
}();

}  // namespace

std::string recording_program() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::optional<std::vector<std::string>> recorded_arguments(const std::filesystem::path& file,
                                                           std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(file, std::ios::binary);
  const std::string record = read_all(in);
  std::vector<std::string> args;
  size_t start = 0;
  // Each NUL ends one argument, and start moves past it.
  for (size_t end; (end = record.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(record.substr(start, end - start));
  // A last piece with no NUL after it, such as the copied input, is kept as the final element.
  if (start < record.size()) args.push_back(record.substr(start));
  return args;
}
