// Where the launch lock and the hand-over socket of a program live: a private
// folder of the user ($XDG_RUNTIME_DIR, else /tmp/vantoro-<uid>), which no
// other user can enter, so nobody else can take the lock or the socket name.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::instance {

struct InstancePaths {
  std::string lock;    // <folder>/<name>.lock
  std::string socket;  // <folder>/<name>.socket
};

// A folder the user may keep the lock and socket in: a real directory (not a
// symbolic link) owned by `uid` that nobody else may read, write or enter.
bool private_folder(const struct stat& status, uid_t uid);

// $XDG_RUNTIME_DIR when it is such a folder, else /tmp/vantoro-<uid>
// (created 0700). No value, with a log line, when neither is usable.
std::optional<std::string> instance_folder();

// No value, with a log line, when the name cannot be a file name or the
// socket path would not fit an address.
std::optional<InstancePaths> instance_paths(const std::u16string& name);

}  // namespace platform::instance
