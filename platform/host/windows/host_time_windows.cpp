// Local time on Windows: the time zone Windows is set to, through Windows' own
// conversions between universal and local time. The C run time's localtime and mktime
// are not used: when the environment holds a TZ variable they read it in their own
// format ("EST5EDT"), and the Unix-style value that shells of Unix heritage and Wine
// pass on ("Europe/Berlin") they misread as another zone.
#include <windows.h>

#include <cstdint>
#include <limits>

#include "platform/host/host_time.h"

namespace platform::host {

namespace {

// A FILETIME counts 100-nanosecond steps from 1601-01-01 00:00 UTC.
constexpr int64_t kStepsPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr int64_t kLastSecond =
    std::numeric_limits<int64_t>::max() / kStepsPerSecond - kSecondsFrom1601To1970;

// The calendar of a moment counted as seconds from 1970 (no zone applied).
std::optional<SYSTEMTIME> Calendar(int64_t seconds) {
  if (seconds < -kSecondsFrom1601To1970 || seconds > kLastSecond) return std::nullopt;
  const uint64_t steps = static_cast<uint64_t>(seconds + kSecondsFrom1601To1970) *
                         static_cast<uint64_t>(kStepsPerSecond);
  FILETIME file_time;
  file_time.dwLowDateTime = static_cast<DWORD>(steps & 0xFFFFFFFFu);
  file_time.dwHighDateTime = static_cast<DWORD>(steps >> 32);
  SYSTEMTIME calendar;
  if (!FileTimeToSystemTime(&file_time, &calendar)) return std::nullopt;
  return calendar;
}

// Seconds from 1970 of a calendar date and time (no zone applied).
std::optional<int64_t> Seconds(const SYSTEMTIME& calendar) {
  FILETIME file_time;
  if (!SystemTimeToFileTime(&calendar, &file_time)) return std::nullopt;
  const uint64_t steps =
      static_cast<uint64_t>(file_time.dwHighDateTime) << 32 | file_time.dwLowDateTime;
  return static_cast<int64_t>(steps / kStepsPerSecond) - kSecondsFrom1601To1970;
}

// Whole divisions that round towards minus infinity: month -1 is November of the year
// before.
int64_t FloorDivide(int64_t value, int64_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

}  // namespace

std::optional<LocalTime> ToLocalTime(int64_t moment_s) {
  const std::optional<SYSTEMTIME> universal = Calendar(moment_s);
  SYSTEMTIME local;
  if (!universal || !SystemTimeToTzSpecificLocalTime(nullptr, &*universal, &local)) {
    return std::nullopt;
  }
  return LocalTime{local.wYear, local.wMonth,  local.wDay,
                   local.wHour, local.wMinute, local.wSecond};
}

int64_t FromLocalTime(const LocalTime& local) {
  // Fields out of their range carry over as mktime carries them: the months into the
  // years, then the day, hour, minute and second counted on from the first of the month.
  const int64_t months = static_cast<int64_t>(local.year) * 12 + (local.month - 1);
  const int64_t year = FloorDivide(months, 12);
  if (year < 1601 || year > 30827) return -1;
  SYSTEMTIME first_of_month{};
  first_of_month.wYear = static_cast<WORD>(year);
  first_of_month.wMonth = static_cast<WORD>(months - year * 12 + 1);
  first_of_month.wDay = 1;
  const std::optional<int64_t> month_start = Seconds(first_of_month);
  if (!month_start) return -1;
  const int64_t wall = *month_start + (static_cast<int64_t>(local.day) - 1) * 86400 +
                       static_cast<int64_t>(local.hour) * 3600 +
                       static_cast<int64_t>(local.minute) * 60 + local.second;
  // Windows finds whether daylight saving time is in force at that wall-clock time.
  const std::optional<SYSTEMTIME> wall_calendar = Calendar(wall);
  SYSTEMTIME universal;
  if (!wall_calendar || !TzSpecificLocalTimeToSystemTime(nullptr, &*wall_calendar, &universal)) {
    return -1;
  }
  return Seconds(universal).value_or(-1);
}

}  // namespace platform::host
