// The process-wide diagnostic log, switched on by the DWORD "Log" under
// HKEY_CURRENT_USER\Software\ORBA. Callers chain appends and end lines with "\n":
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

// The current log; reads the registry switch on every call.
LogStream& log();

// Logs "Gluck: <message> @ <where>\n", flushes, and ends the process with a
// failure status. Never returns.
[[noreturn]] void fatal_error(std::u16string_view where, std::u16string_view message);
