/*
 * Chooses the private folder that holds the lock and the socket, then builds both paths from the
 * program name after checking that the name is a single file name.
 */
#include "platform/linux/instance/instance_paths.h"

#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/log.h"
#include "base/utf.h"

namespace platform::instance {

namespace {

bool usable(const std::string& path) {
  struct stat status {};
  // lstat does not follow a symbolic link, so a link to a directory fails the S_ISDIR test.
  return lstat(path.c_str(), &status) == 0 && private_folder(status, getuid());
}

}  // namespace

bool private_folder(const struct stat& status, uid_t uid) {
  return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & 077) == 0;
}

std::optional<std::string> instance_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is ignored.
  if (runtime && runtime[0] == '/' && usable(runtime)) return std::string(runtime);
  std::string fallback = "/tmp/vantoro-" + std::to_string(getuid());
  // EEXIST is accepted because earlier runs leave the folder in place. The usable check below then
  // decides whether it can be used.
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
    log() << "single instance: cannot create " << fallback << "\n";
    return std::nullopt;
  }
  // Someone else may have made the name first: use it only if it is ours alone.
  if (!usable(fallback)) {
    log() << "single instance: " << fallback << " is not a private folder of this user\n";
    return std::nullopt;
  }
  return fallback;
}

std::optional<InstancePaths> instance_paths(const std::u16string& name) {
  std::string file = to_utf8(name);
  // A slash or an embedded NUL would move the file out of the folder or cut the C string short.
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
      file.find('\0') != std::string::npos) {
    log() << "single instance: unusable name " << name << "\n";
    return std::nullopt;
  }
  std::optional<std::string> folder = instance_folder();
  if (!folder) return std::nullopt;
  InstancePaths paths{*folder + "/" + file + ".lock", *folder + "/" + file + ".socket"};
  // sun_path must also hold the terminating NUL, hence >=.
  if (paths.socket.size() >= sizeof(sockaddr_un{}.sun_path)) {
    log() << "single instance: socket path too long: " << paths.socket << "\n";
    return std::nullopt;
  }
  return paths;
}

}  // namespace platform::instance
