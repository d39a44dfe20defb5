/*
 * Maps program paths to the dpkg package that lists them, with answers of the form
 * "dpkg:<package>". package_owners lowercases the requested paths and takes a stamp of the dpkg
 * info folder. It reuses the cached answers when their stamp matches and they already cover every
 * requested path. Otherwise it reads each .list file once, records an owner (empty when nothing
 * matched) for every requested path, and rewrites the cache. A list entry under /bin, /sbin or
 * /lib also answers for the same path under /usr.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/package_owners.h"
#include "base/user_folders.h"

namespace platform {
namespace {

// DPKG_ADMINDIR counts only when it is absolute; an unset, empty or relative value falls back to
// /var/lib/dpkg.
std::string admin_folder() {
  const char* dir = getenv("DPKG_ADMINDIR");
  return std::string(dir && *dir == '/' ? dir : "/var/lib/dpkg") + "/info";
}

std::string cache_file() {
  const char* dir = getenv("XDG_CACHE_HOME");
  // XDG_CACHE_HOME follows the same rule: only an absolute value is used, else home_folder() +
  // "/.cache".
  return std::string(dir && *dir == '/' ? dir : home_folder() + "/.cache") + "/vantoro/package-owners";
}

// Changes whenever a package is installed, upgraded or removed, since dpkg
// replaces the file lists by renaming.
std::string database_stamp(const std::string& folder) {
  struct stat info{};
  // An empty stamp means the folder cannot be stat'ed, and package_owners then answers nothing.
  if (stat(folder.c_str(), &info) != 0) return {};
  // Example: mtime 12 s and 5 ns with inode 42 gives "12.5 42".
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
         std::to_string(info.st_ino);
}

void lower_ascii(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

bool read_file(int dir_fd, const char* name, std::string& out) {
  const int fd = openat(dir_fd, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
  close(fd);
  // True only when reading stopped at end of file; after a read error, out holds partial text and
  // the caller skips that list.
  return got == 0;
}

// Reads every file list once and notes the package of each wanted path.
std::map<std::string, std::string> scan(const std::string& folder, const std::set<std::string>& wanted) {
  std::map<std::string, std::string> owners;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return owners;
  std::string text, line;
  while (const dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    // The name must be longer than the suffix, so a bare ".list" is skipped.
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".list") != 0) continue;
    if (!read_file(dirfd(dir), item->d_name, text)) continue;
    std::string package = name.substr(0, name.size() - 5);
    if (const size_t colon = package.find(':'); colon != std::string::npos) package.resize(colon);  // "pkg:arch"
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      line.assign(text, start, end - start);
      start = end + 1;
      lower_ascii(line);
      // emplace keeps the first package found for a path, so directory order decides between lists
      // that name the same path.
      if (wanted.count(line)) owners.emplace(line, "dpkg:" + package);
      // The "/lib" prefix also matches "/lib64/..." and "/libexec/...", which then answer for
      // "/usr/lib64/..." and "/usr/libexec/...".
      const bool merged = line.rfind("/bin/", 0) == 0 || line.rfind("/sbin/", 0) == 0 || line.rfind("/lib", 0) == 0;
      if (merged && wanted.count("/usr" + line)) owners.emplace("/usr" + line, "dpkg:" + package);
    }
  }
  closedir(dir);
  return owners;
}

// The kept answers: the database stamp, then "path\towner" lines (an empty
// owner records a program that no package owns).
struct Kept {
  std::string stamp;
  std::map<std::string, std::string> owners;
};

Kept read_kept() {
  Kept kept;
  std::ifstream in(cache_file());
  // A missing or empty file gives an empty Kept, whose empty stamp never equals a real one.
  if (!std::getline(in, kept.stamp)) return {};
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    // A line without a tab is skipped; the owner is everything after the first tab and may be
    // empty.
    if (tab != std::string::npos) kept.owners[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return kept;
}

void write_kept(const Kept& kept) {
  const std::string file = cache_file();
  const std::string folder = file.substr(0, file.rfind('/'));
  if (!make_private_folder(folder)) return;
  std::ostringstream out;
  out << kept.stamp << "\n";
  for (const auto& [path, owner] : kept.owners)
    if (path.find_first_of("\t\n") == std::string::npos) out << path << "\t" << owner << "\n";
  // The pid keeps processes from sharing a temporary file, and the rename swaps the cache in one
  // step, so a reader sees the old file or the new one, never a partial one.
  const std::string temp = file + ".tmp" + std::to_string(getpid());
  {
    std::ofstream write(temp, std::ios::trunc);
    write << out.str();
    if (!write.flush()) {
      unlink(temp.c_str());
      return;
    }
  }
  if (rename(temp.c_str(), file.c_str()) != 0) unlink(temp.c_str());
}

}  // namespace

std::map<std::string, std::string> package_owners(const std::vector<std::string>& programs) {
  std::set<std::string> wanted;
  for (std::string program : programs) {
    lower_ascii(program);
    if (!program.empty()) wanted.insert(program);
  }
  std::map<std::string, std::string> owners;
  if (wanted.empty()) return owners;
  const std::string folder = admin_folder();
  const std::string stamp = database_stamp(folder);
  if (stamp.empty()) return owners;
  Kept kept = read_kept();
  // The cache is reused only when the stamp matches and every requested path already has an entry,
  // even an empty one.
  bool complete = kept.stamp == stamp;
  for (const std::string& program : wanted) complete = complete && kept.owners.count(program);
  if (!complete) {
    const std::map<std::string, std::string> found = scan(folder, wanted);
    // A stale stamp drops all old entries; a matching one keeps them, so the cache collects paths
    // across calls.
    if (kept.stamp != stamp) kept = Kept{stamp, {}};
    for (const std::string& program : wanted) {
      const auto it = found.find(program);
      // An empty owner marks a path as answered, so it does not force another scan.
      kept.owners[program] = it == found.end() ? std::string() : it->second;
    }
    write_kept(kept);
  }
  for (const std::string& program : wanted)
    if (const auto it = kept.owners.find(program); it != kept.owners.end() && !it->second.empty())
      owners[program] = it->second;
  return owners;
}

}  // namespace platform
