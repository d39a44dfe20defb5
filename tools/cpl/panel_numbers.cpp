/*
 * Gives each settings panel's desktop id a lasting applet number from a small text table.
 * panel_numbers takes an exclusive flock on a side lock file, reads the table, gives unknown ids
 * the numbers after the highest one in it, and writes the table back only when it grew, through a
 * temporary file and a rename.
 */
#include "panel_numbers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/log.h"
#include "base/user_folders.h"

namespace {

// Numbers beyond this are not ours: the plug-in interface caps a library's applets.
constexpr int32_t kMaxNumber = 1023;

std::string table_file() { return state_home() + "/vantoro/settings-panel-numbers"; }

std::map<std::string, int32_t> read_table(const std::string& file) {
  std::map<std::string, int32_t> table;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
    char* end = nullptr;
    const long number = strtol(line.c_str(), &end, 10);
    // The number must run right up to the tab and lie in 0 to kMaxNumber: "4\tclock.desktop" maps
    // clock.desktop to 4, "x\tclock.desktop" is skipped, and emplace keeps the first of duplicate
    // ids.
    if (end != line.c_str() + tab || number < 0 || number > kMaxNumber) continue;
    table.emplace(line.substr(tab + 1), static_cast<int32_t>(number));
  }
  return table;
}

bool write_table(const std::string& file, const std::map<std::string, int32_t>& table) {
  std::ostringstream text;
  for (const auto& [id, number] : table) text << number << "\t" << id << "\n";
  // The pid in the temporary name keeps concurrent writers apart, and rename swaps the whole file
  // in at once.
  const std::string temp = file + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << text.str();
    if (!out.flush()) {
      unlink(temp.c_str());
      return false;
    }
  }
  return rename(temp.c_str(), file.c_str()) == 0;
}

}  // namespace

std::vector<int32_t> panel_numbers(const std::vector<std::string>& desktop_ids) {
  const std::string file = table_file();
  make_private_folder(file.substr(0, file.rfind('/')));
  // The launcher's scan and the control panel may number at the same time.
  const int lock = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) flock(lock, LOCK_EX);
  std::map<std::string, int32_t> table = read_table(file);
  int32_t next = 0;
  // Counting on from the highest kept number means a removed panel's number is never given out
  // again.
  for (const auto& [id, number] : table) next = std::max(next, number + 1);
  bool grown = false;
  std::vector<int32_t> numbers;
  for (const std::string& id : desktop_ids) {
    auto it = table.find(id);
    // An id with a tab or newline cannot be stored as a line, and past kMaxNumber nothing is
    // given; both come back as -1.
    if (it == table.end() && next <= kMaxNumber && id.find_first_of("\t\n") == std::string::npos) {
      it = table.emplace(id, next++).first;
      grown = true;
    }
    numbers.push_back(it == table.end() ? -1 : it->second);
  }
  if (grown && !write_table(file, table)) log() << "desktop.cpl: the panel numbers could not be kept\n";
  if (lock >= 0) close(lock);  // also releases the lock
  return numbers;
}
