// The single-instance rule: one launch at a time looks for a running
// instance of the program; a later launch hands its command line over to it
// and ends; the first one keeps the launch lock until its window host can
// receive hand-overs, which then reach the listener on the user-interface
// thread through the window host's hand-over queue.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/single_instance.h"

class WindowHost;

// True when another instance of `name` runs: the command line was handed to
// it ("%CommandLineEmpty%" for an empty one) or its message box was brought
// to the front, and the caller must end. False when this process is the
// first; it then holds the launch lock until receive_command_lines. A lock
// that cannot be had is logged ("mutex==0"); the look for a running
// instance and the channel for later launches go on without it.
bool show_running_instance(const std::u16string& command_line, const std::u16string& name);

// Starts receiving later launches' command lines into host's hand-over queue
// and releases the launch lock. Null when this process did not look for a
// running instance, or when the channel cannot be opened (logged).
std::unique_ptr<platform::InstanceChannel> receive_command_lines(WindowHost& host);

// What the running instance does with one record (on the channel's thread):
// a command line (data word 0) joins the host's queue, unless a message box
// is up, which is raised instead and the line dropped.
platform::HandOverReply accept_hand_over(const platform::HandOverRecord& record, WindowHost& host);

// Marks a message box as shown for the life of the scope (any thread).
class MessageBoxScope {
 public:
  MessageBoxScope() { ++showing_; }
  ~MessageBoxScope() { --showing_; }
  MessageBoxScope(const MessageBoxScope&) = delete;
  MessageBoxScope& operator=(const MessageBoxScope&) = delete;

  static bool any() { return showing_.load() > 0; }

 private:
  static inline std::atomic<int> showing_{0};
};
