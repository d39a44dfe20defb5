// The launcher program.
#include <string>
#include <vector>

#include "launcher/launcher_main.h"

// Passes the arguments without the program name, as run_launcher expects.
int main(int argc, char** argv) { return run_launcher(std::vector<std::string>(argv + 1, argv + argc)); }
