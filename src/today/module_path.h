// The path macros (%app_path%, %windows%, %program_files%) name the folders
// of the running module. In a library loaded by a host program that module
// is the library itself, not the host's executable.
#pragma once

// Makes the file of the library that holds this code the module of the path
// macros. False (and a log line) when the library's file cannot be found.
bool use_library_as_module();
