// The user's base folders after the XDG base-directory rules: an absolute
// value in the environment wins, else the usual default below the home folder.
#pragma once
#include <string>
#include <vector>

std::string home_folder();       // $HOME, else the password database entry
std::string config_home();       // $XDG_CONFIG_HOME, else ~/.config
std::string data_home();         // $XDG_DATA_HOME, else ~/.local/share
std::string state_home();        // $XDG_STATE_HOME, else ~/.local/state
// The user's folder, then the absolute entries of $XDG_DATA_DIRS (else
// /usr/local/share and /usr/share), or of $XDG_CONFIG_DIRS (else /etc/xdg).
std::vector<std::string> data_folders();
std::vector<std::string> config_folders();
// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents.
std::string documents_folder();

// Creates the folder and its missing parents; folders it creates are 0700.
// True when the folder exists afterwards.
bool make_private_folder(const std::string& path);
