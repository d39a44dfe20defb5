// Path macros ("%app_path%", "%windows%", ...) and the running module's facts.
#pragma once
#include <string>

// Full path of the running program (from /proc/self/exe), as UTF-16.
std::u16string get_app_path();
// Expands a leading macro and turns every "\" into "/".
std::u16string expand_path(const std::u16string& name);

// Tests only: makes `full_name` the running module's path for the macros.
void set_app_path_for_testing(const std::u16string& full_name);
