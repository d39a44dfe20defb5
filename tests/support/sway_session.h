// A headless sway of the test's own: no outputs but one virtual screen, no
// input devices, software rendering, its own runtime folder. sway refuses to
// run as root, so when the tests do, sway and the programs started in its
// session run as the unprivileged user 65534, and the folders they use are
// handed to that user.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

class SwaySession {
 public:
  // Starts sway with one output of `width` x `height`; started() says whether it came up.
  explicit SwaySession(int width = 480, int height = 800);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  bool started() const { return !socket_.empty(); }
  // What went wrong, with sway's own output.
  std::string failure() const;

  const std::filesystem::path& runtime_dir() const { return runtime_; }
  const std::string& wayland_display() const { return socket_; }
  // The folder of the session's files; hand_over() is done on it.
  const std::filesystem::path& home() const { return home_; }

  // Gives a folder and everything in it to the session's user (nothing to
  // do when the tests do not run as root).
  void hand_over(const std::filesystem::path& folder) const;
  // Points this process at the session until the session ends:
  // XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK are set, DISPLAY and
  // SDL_VIDEODRIVER unset. Programs started later inherit them.
  void enter();
  // The command that runs argv as the session's user, starting with a full
  // path (argv itself when not root).
  std::vector<std::string> as_session_user(const std::vector<std::string>& argv) const;
  // Starts a program in the session; its process id.
  pid_t spawn(const std::vector<std::string>& argv) const;

  // swaymsg with these arguments; its standard output ("" when it failed).
  std::string swaymsg(const std::vector<std::string>& arguments) const;
  // The window tree as JSON (swaymsg -t get_tree).
  std::string tree() const { return swaymsg({"-t", "get_tree"}); }
  // What the output shows now, as the compositor composed it (grim), as RGB565
  // pixels; no value when it could not be read.
  std::optional<platform::Png565> screenshot() const;

 private:
  TempDir dir_;
  std::filesystem::path home_;
  std::filesystem::path runtime_;
  std::string socket_;
  std::string ipc_socket_;
  pid_t sway_ = -1;
  std::vector<std::unique_ptr<ScopedEnv>> entered_;
};

// The JSON object of the first node in sway's tree whose "app_id" is
// `app_id`: its text from "{" to the matching "}"; empty when there is none.
std::string sway_node(const std::string& tree, const std::string& app_id);
// A number or "true"/"false" field of such a node: its text.
std::string sway_field(const std::string& node, const std::string& name);
