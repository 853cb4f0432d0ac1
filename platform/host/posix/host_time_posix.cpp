// Local time on a POSIX host: localtime_r and mktime.
#include <ctime>

#include "platform/host/host_time.h"

namespace platform::host {

std::optional<LocalTime> ToLocalTime(int64_t moment_s) {
  const time_t seconds = static_cast<time_t>(moment_s);
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  // struct tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

int64_t FromLocalTime(const LocalTime& local) {
  struct tm fields {};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  // Negative lets mktime work out daylight saving itself; the zero from the initializer would
  // claim standard time.
  fields.tm_isdst = -1;
  // mktime carries fields out of range: 31 April counts as 1 May.
  return static_cast<int64_t>(mktime(&fields));
}

}  // namespace platform::host
