#include "base/log.h"

#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/paths.h"
#include "base/user_folders.h"
#include "base/utf.h"

namespace {

class NullLogStream : public LogStream {
 public:
  void write(const char16_t*, const char16_t*) override {}
  void flush() override {}
};

// Each appended piece goes straight to the file; the mutex keeps pieces of
// different threads whole.
class FileLogStream : public LogStream {
 public:
  // Opened for append: each piece lands at the end whoever else writes the
  // file. The sole writer (it takes the file's lock) starts it empty, as a
  // log switched on starts a new file; a second process of the program (a
  // launch that hands over its command line) or a plug-in with its own copy
  // of this code adds to it and never cuts what the first one wrote.
  explicit FileLogStream(const std::u16string& name) : file_(name, File::mode_append) {
    if (file_.file().try_lock_exclusive() && file_.file().size() > 2 && file_.file().set_size(0))
      file_ << std::u16string_view(u"\xFEFF");
  }

  void write(const char16_t* first, const char16_t* last) override {
    std::lock_guard lock(mutex_);
    file_ << std::u16string_view(first, static_cast<size_t>(last - first));
  }
  void flush() override {
    std::lock_guard lock(mutex_);
    file_.flush();
  }
  // Closes the file for good; later writes (from a thread that still holds
  // this object) go nowhere.
  void retire() {
    std::lock_guard lock(mutex_);
    file_.file().close();
  }

 private:
  std::mutex mutex_;
  TextFile file_;
};

std::u16string log_file_name() {
  const std::string folder = state_home() + "/vantoro";
  make_private_folder(folder);
  return from_utf8(folder + "/") + expand_path(u"%app_name%.txt");
}

std::mutex selection_mutex;
std::atomic<LogSwitch> installed_switch{nullptr};
std::atomic<bool> wanted{false};
std::atomic<int64_t> next_switch_check{0};  // steady-clock milliseconds

// Asks the installed switch when a second has passed since it was last asked.
void poll_switch() {
  LogSwitch log_switch = installed_switch.load();
  if (!log_switch) return;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch()).count();
  int64_t due = next_switch_check.load();
  if (now < due || !next_switch_check.compare_exchange_strong(due, now + 1000)) return;
  wanted.store(log_switch());
}
NullLogStream null_log;
FileLogStream* file_log = nullptr;  // the current log while enabled
// A replaced log may still be in another thread's hands, so none is ever destroyed.
std::vector<std::unique_ptr<FileLogStream>> made_logs;

void append_narrow(LogStream& stream, std::string_view narrow) {
  std::u16string wide;
  wide.reserve(narrow.size());
  for (char c : narrow) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  stream.write(wide.data(), wide.data() + wide.size());
}

}  // namespace

LogStream& LogStream::operator<<(std::u16string_view text) {
  write(text.data(), text.data() + text.size());
  return *this;
}
LogStream& LogStream::operator<<(const char16_t* text) { return *this << std::u16string_view(text); }
LogStream& LogStream::operator<<(const std::u16string& text) { return *this << std::u16string_view(text); }
LogStream& LogStream::operator<<(std::string_view narrow) {
  append_narrow(*this, narrow);
  return *this;
}
LogStream& LogStream::operator<<(const char* narrow) { return *this << std::string_view(narrow); }
LogStream& LogStream::operator<<(char narrow) { return *this << std::string_view(&narrow, 1); }
LogStream& LogStream::operator<<(int32_t number) { return *this << std::string_view(std::to_string(number)); }
LogStream& LogStream::operator<<(uint32_t number) { return *this << std::string_view(std::to_string(number)); }
LogStream& LogStream::operator<<(int64_t number) { return *this << std::string_view(std::to_string(number)); }
LogStream& LogStream::operator<<(double number) {
  char text[400];  // "%f" of the largest double has 309 digits before the point
  snprintf(text, sizeof text, "%f", number);
  return *this << std::string_view(text);
}

void set_log_switch(LogSwitch log_switch) {
  installed_switch.store(log_switch);
  next_switch_check.store(0);
}

void set_log_enabled(bool enabled) { wanted.store(enabled); }

LogStream& log() {
  poll_switch();
  const bool enabled = wanted.load();
  std::lock_guard lock(selection_mutex);
  if (!enabled) {
    if (file_log) file_log->retire();
    file_log = nullptr;
    return null_log;
  }
  if (!file_log) {
    // Switching the log on starts a new, empty file.
    auto made = std::unique_ptr<FileLogStream>(new (std::nothrow) FileLogStream(log_file_name()));
    if (!made) return null_log;  // the next call tries again
    file_log = made.get();
    made_logs.push_back(std::move(made));
  }
  return *file_log;
}

void fatal_error(std::u16string_view where, std::u16string_view message) {
  LogStream& out = log();
  out << "Gluck: " << message << " @ " << where << "\n";
  out.flush();
  // Also on the terminal: the log is usually off, and the process ends now.
  fprintf(stderr, "vantoro: Gluck: %s @ %s\n", to_utf8(message).c_str(), to_utf8(where).c_str());
  std::_Exit(EXIT_FAILURE);
}
