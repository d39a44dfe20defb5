/*
 * Runs a headless sway in a temporary folder with its own HOME, runtime folder and configuration.
 * When the test runs as root, sway runs as uid 65534 through setpriv, with the folder handed over
 * to that user. The constructor waits for sway's Wayland and IPC sockets, then checks over IPC
 * that HEADLESS-1 exists; socket_ stays empty if any step fails, and failure() returns sway's log.
 * enter() points this process's environment at the session, spawn() starts clients that inherit
 * it, and swaymsg() and screenshot() query it. sway_node and sway_field search swaymsg's JSON text
 * without a parser.
 */
#include "support/sway_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/process_launcher.h"
#include "support/run_program.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uid_t kSessionUser = 65534;  // "nobody"
constexpr auto kStartTime = std::chrono::seconds(20);

bool as_root() { return geteuid() == 0; }

// Standard input comes from /dev/null, and standard output and error are both appended to
// `output`. Returns -1 when argv[0] is not found by find_program or the spawn fails.
pid_t spawn_with_output(const std::vector<std::string>& argv, const fs::path& output, char** env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const std::string program = platform::find_program(argv[0]);
  if (program.empty() || posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

SwaySession::SwaySession(int width, int height) : home_(dir_.path() / "home"), runtime_(dir_.path() / "run") {
  fs::create_directories(home_);
  fs::create_directories(runtime_);
  // The runtime folder is left accessible only to its owner.
  fs::permissions(runtime_, fs::perms::owner_all);
  write_bytes(home_ / "config", "output HEADLESS-1 resolution " + std::to_string(width) + "x" +
                                    std::to_string(height) + "\nxwayland disable\n");
  // Runs after the configuration is written, so that file is handed over too.
  hand_over(dir_.path());
  // sway's environment is its own: nothing of the test's display leaks in.
  const std::vector<std::string> variables = {
      "HOME=" + home_.string(), "XDG_RUNTIME_DIR=" + runtime_.string(), "PATH=/usr/local/bin:/usr/bin:/bin",
      "WLR_BACKENDS=headless",  "WLR_LIBINPUT_NO_DEVICES=1",            "WLR_RENDERER=pixman"};
  std::vector<char*> env;
  for (const std::string& v : variables) env.push_back(const_cast<char*>(v.c_str()));
  env.push_back(nullptr);
  sway_ = spawn_with_output(as_session_user({"sway", "-c", (home_ / "config").string()}), dir_.path() / "sway.log",
                            env.data());
  if (sway_ <= 0) return;
  const auto end = std::chrono::steady_clock::now() + kStartTime;
  // Polls every 20 ms for up to kStartTime. The Wayland socket is kept as a bare name, the form
  // WAYLAND_DISPLAY takes, and the IPC socket as a full path, the form SWAYSOCK and "swaymsg -s"
  // take.
  while (std::chrono::steady_clock::now() < end && (socket_.empty() || ipc_socket_.empty())) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && entry.is_socket(error)) socket_ = name;
      if (name.rfind("sway-ipc.", 0) == 0 && entry.is_socket(error)) ipc_socket_ = entry.path().string();
    }
    // A sway that exits during the wait is reaped here, and sway_ becomes -1 so the destructor
    // does not signal it.
    if (waitpid(sway_, nullptr, WNOHANG) == sway_) {
      sway_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The IPC socket comes up last; the output is there once it answers.
  if (ipc_socket_.empty() || swaymsg({"-t", "get_outputs"}).find("HEADLESS-1") == std::string::npos) socket_.clear();
}

SwaySession::~SwaySession() {
  // The entered variables are restored before sway stops.
  entered_.clear();
  if (sway_ > 0) {
    kill(sway_, SIGTERM);
    waitpid(sway_, nullptr, 0);
  }
}

std::string SwaySession::failure() const {
  return "headless sway did not start (as " + std::string(as_root() ? "uid 65534" : "this user") +
         "); its output:\n" + read_bytes(dir_.path() / "sway.log");
}

void SwaySession::hand_over(const fs::path& folder) const {
  if (!as_root()) return;
  // If the top folder cannot be given away, nothing inside it is changed.
  if (lchown(folder.c_str(), kSessionUser, kSessionUser) != 0) return;
  std::error_code error;
  // Iteration stops at the first error.
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // A hard link shares its owner with a file outside (a built program):
    // that one stays as it is, readable as it was.
    struct stat info{};
    // lstat and lchown act on symbolic links themselves, never on their targets.
    if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1) continue;
    lchown(it->path().c_str(), kSessionUser, kSessionUser);
  }
}

void SwaySession::enter() {
  // The null values remove DISPLAY and SDL_VIDEODRIVER for as long as entered_ holds these
  // objects.
  const std::pair<const char*, const char*> variables[] = {{"XDG_RUNTIME_DIR", runtime_.c_str()},
                                                           {"WAYLAND_DISPLAY", socket_.c_str()},
                                                           {"SWAYSOCK", ipc_socket_.c_str()},
                                                           {"DISPLAY", nullptr},
                                                           {"SDL_VIDEODRIVER", nullptr}};
  for (const auto& [name, value] : variables) entered_.push_back(std::make_unique<ScopedEnv>(name, value));
}

std::vector<std::string> SwaySession::as_session_user(const std::vector<std::string>& argv) const {
  if (!as_root()) return argv;
  const std::string id = std::to_string(kSessionUser);
  // As root, {"foot"} becomes {setpriv's path, "--reuid=65534", "--regid=65534", "--clear-groups",
  // "--", "foot"}.
  std::vector<std::string> command = {platform::find_program("setpriv"), "--reuid=" + id, "--regid=" + id,
                                      "--clear-groups", "--"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

pid_t SwaySession::spawn(const std::vector<std::string>& argv) const {
  // Clients get this process's environment, so enter() must come first for them to reach the
  // session. All clients write to the same log.
  return spawn_with_output(as_session_user(argv), dir_.path() / "clients.log", environ);
}

std::string SwaySession::swaymsg(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {platform::find_program("swaymsg"), "-s", ipc_socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProgramRun run = run_program(argv);
  // Any swaymsg failure gives an empty string, which the constructor's HEADLESS-1 check treats as
  // no output.
  return run.status == 0 ? run.out : std::string();
}

std::optional<platform::Png565> SwaySession::screenshot() const {
  const fs::path picture = dir_.path() / "screen.png";
  // Removing the old file ensures a picture from an earlier call is never read back.
  fs::remove(picture);
  const ProgramRun run =
      run_program({platform::find_program("grim"), picture.string()},
                  RunOptions{.env = {"XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=" + socket_}});
  if (run.status != 0) return std::nullopt;
  return platform::read_png_565(picture.string());
}

std::string sway_node(const std::string& tree, const std::string& app_id) {
  // Matches the key and value exactly as swaymsg prints them: quoted, with one space after the
  // colon.
  const size_t at = tree.find("\"app_id\": \"" + app_id + "\"");
  if (at == std::string::npos) return {};
  size_t start = at;
  // Walks back to the '{' that opens the object holding the match, counting depth so that whole
  // nested objects passed on the way are skipped.
  for (int depth = 0; start > 0; --start) {
    if (tree[start] == '}') ++depth;
    if (tree[start] == '{' && depth-- == 0) break;
  }
  size_t end = start;
  // Walks forward to the matching '}'. For the tree {"nodes": [{"id": 4, "app_id": "x"}]} and
  // app_id "x", this returns {"id": 4, "app_id": "x"}.
  for (int depth = 0; end < tree.size(); ++end) {
    if (tree[end] == '{') ++depth;
    if (tree[end] == '}' && --depth == 0) break;
  }
  return tree.substr(start, end + 1 - start);
}

std::string sway_field(const std::string& node, const std::string& name) {
  // The value's raw text runs up to the next ',', newline or '}', so strings keep their quotes. In
  // {"id": 4, "app_id": "x"}, "id" gives 4 and "app_id" gives "x" with its quotes, and a missing
  // field gives "".
  const std::string key = "\"" + name + "\": ";
  const size_t at = node.find(key);
  if (at == std::string::npos) return {};
  const size_t begin = at + key.size();
  return node.substr(begin, node.find_first_of(",\n}", begin) - begin);
}
