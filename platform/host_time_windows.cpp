// Local time on Windows: the C run time's localtime_s and mktime (64-bit time), which
// follow the time zone that Windows is set to.
#include <ctime>

#include "platform/host_time.h"

namespace platform::host {

std::optional<LocalTime> ToLocalTime(int64_t moment_s) {
  const __time64_t seconds = static_cast<__time64_t>(moment_s);
  struct tm local {};
  if (_localtime64_s(&local, &seconds) != 0) return std::nullopt;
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
  fields.tm_isdst = -1;
  return static_cast<int64_t>(_mktime64(&fields));
}

}  // namespace platform::host
