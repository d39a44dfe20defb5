// Path macros ("%app_path%", "%windows%", ...) and the running module's facts.
#pragma once
#include <string>
#include <vector>

// Full path of the running program (from /proc/self/exe), as UTF-16.
std::u16string get_app_path();
// Expands a leading macro and turns every "\" into "/". In the installed
// layout "%app_path%" names the user's folder ($XDG_DATA_HOME/vantoro)
// layered over the installed resources (<prefix>/share/vantoro): a path
// reads the user's file when there is one, else the installed one, and new
// files go to the user's folder.
std::u16string expand_path(const std::u16string& name);
// The folders a listing of "%app_path%" shows: the application folder, or in
// the installed layout the user's folder and the resources (those that exist).
std::vector<std::u16string> app_folder_layers();

// Tests only: makes `full_name` the running module's path for the macros.
void set_app_path_for_testing(const std::u16string& full_name);
