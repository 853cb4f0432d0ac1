// The host's local time, for the DOS file dates (DOS keeps local time, the host keeps
// seconds since 1970).
#pragma once

#include <cstdint>
#include <optional>

namespace platform::host {

struct LocalTime {
  int year = 1980;  // e.g. 2026
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date and time of a host moment, or nothing when the host cannot tell it.
std::optional<LocalTime> ToLocalTime(int64_t moment_s);
// The host moment of a local date and time, whether daylight saving is in force then
// found by the host. Fields out of their range carry over as the C library's mktime
// carries them (day 0 is the last day of the month before).
int64_t FromLocalTime(const LocalTime& local);

}  // namespace platform::host
