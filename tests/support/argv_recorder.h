// Test programs stand in for the programs that the code under test starts:
// started with VANTORO_RECORD_ARGV=<file> in its environment, a test program
// writes its arguments to that file (NUL after each) and exits at once,
// before any test runs. With VANTORO_RECORD_STDIN set as well it copies its
// standard input after the arguments, separated by one more NUL.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The running test program, to be started as the stand-in.
std::string recording_program();

// The arguments recorded in `file`, argv[0] first; no value when the file
// has not appeared within the time.
std::optional<std::vector<std::string>> recorded_arguments(
    const std::filesystem::path& file, std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
