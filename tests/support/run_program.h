// Runs a built program to its end, without a shell, and hands back its exit
// code and what it wrote: the end-to-end tests of the tools use it.
#pragma once
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // exit code; -1 when it could not start or was killed
  std::string out;
  std::string err;
  bool timed_out = false;  // killed at the end of its time bound
};

struct RunOptions {
  std::string input;             // standard input of the program
  std::vector<std::string> env;  // "NAME=value" entries that replace or add to the test's environment
  bool merge_err = false;        // standard error goes into `out`, in the order written
  int time_bound_ms = 120000;    // a program still running then is killed: a hang fails, never blocks
};

// argv[0] is the path of the program.
ProgramRun run_program(std::vector<std::string> argv, const RunOptions& options = {});
