// The process-wide diagnostic log. Whether it is on comes from an injected
// switch (the programs install one that reads the DWORD "Log" under
// HKEY_CURRENT_USER\Software\ORBA), asked at most once a second, so that
// drawing code that logs never waits on a store. Callers chain appends and
// end lines with "\n":
//   log() << "Tasks::Tasks " << 0 << " ts=" << watch.lap() << "\n";
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class LogStream {
 public:
  virtual ~LogStream() = default;
  virtual void write(const char16_t* first, const char16_t* last) = 0;
  virtual void flush() = 0;

  LogStream& operator<<(std::u16string_view text);
  LogStream& operator<<(const char16_t* text);
  LogStream& operator<<(const std::u16string& text);
  LogStream& operator<<(std::string_view narrow);  // each byte widened to one code unit
  LogStream& operator<<(const char* narrow);
  LogStream& operator<<(char narrow);              // one character, not its number
  LogStream& operator<<(int32_t number);           // "%d"
  LogStream& operator<<(uint32_t number);          // decimal
  LogStream& operator<<(int64_t number);
  LogStream& operator<<(double number);            // "%f"
};

// The current log: the file "$XDG_STATE_HOME/vantoro/<module>.txt" while the
// switch is on, else a stream that drops everything.
LogStream& log();

// The switch: a function that tells whether the log is wanted. It is asked
// on the first log() call and then at most once a second, so that switching
// the log on takes effect without a restart. Null (the default) leaves the
// log as set_log_enabled last put it.
using LogSwitch = bool (*)();
void set_log_switch(LogSwitch log_switch);
// Switches the log on or off now (tests, and programs without a switch).
void set_log_enabled(bool enabled);

// Logs "Gluck: <message> @ <where>\n", flushes, and ends the process with a
// failure status. Never returns.
[[noreturn]] void fatal_error(std::u16string_view where, std::u16string_view message);
