// The local clock: the system's real-time clock in the local time zone.
#include <time.h>

#include "platform/locale_format.h"

namespace platform {

SystemTime local_time(int64_t unix_seconds, uint32_t nanoseconds) {
  time_t seconds = static_cast<time_t>(unix_seconds);
  tm parts{};
  if (!localtime_r(&seconds, &parts)) return SystemTime{};
  SystemTime t;
  t.year = static_cast<uint16_t>(parts.tm_year + 1900);
  t.month = static_cast<uint16_t>(parts.tm_mon + 1);
  t.day_of_week = static_cast<uint16_t>(parts.tm_wday);
  t.day = static_cast<uint16_t>(parts.tm_mday);
  t.hour = static_cast<uint16_t>(parts.tm_hour);
  t.minute = static_cast<uint16_t>(parts.tm_min);
  // A leap second shows as the last ordinary second.
  t.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  t.milliseconds = static_cast<uint16_t>(nanoseconds % 1000000000u / 1000000u);
  return t;
}

SystemTime local_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return local_time(now.tv_sec, static_cast<uint32_t>(now.tv_nsec));
}

}  // namespace platform
