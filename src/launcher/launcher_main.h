// The launcher's start-up and shut-down: options, the single-instance
// hand-over, the application object, the splash screen (whose frame update
// builds the main screen), the power listener and the loop.
#pragma once
#include <string>
#include <vector>

// Runs the launcher with the program's arguments (without the program
// name). 0 for every run, also a later launch that handed its command line
// over; 2 for bad options, 1 when no display opens.
int run_launcher(const std::vector<std::string>& arguments);
