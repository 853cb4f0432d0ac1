// The host's local time for the DOS dates: local dates and times come back as they went
// in, and fields out of their range (a DOS date may hold day 0, month 15 or second 62)
// carry over into the next field, as the C library's mktime carries them.
#include "platform/host/host_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

namespace host = platform::host;

std::string Shown(const host::LocalTime& t) {
  std::ostringstream text;
  text << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
       << t.second;
  return text.str();
}

TEST(HostTime, LocalTimesComeBackAsTheyWentIn) {
  // Winter and summer (daylight saving time where the zone has it), the ends of the DOS
  // years, the end of a leap day.
  const host::LocalTime times[] = {
      {1980, 1, 1, 0, 0, 0},     {1994, 12, 31, 23, 59, 30}, {2024, 7, 15, 13, 45, 26},
      {2024, 2, 29, 23, 59, 58}, {2107, 12, 31, 23, 59, 58}, {2000, 1, 1, 12, 0, 0},
  };
  for (const host::LocalTime& local : times) {
    SCOPED_TRACE(Shown(local));
    const int64_t moment = host::FromLocalTime(local);
    const std::optional<host::LocalTime> back = host::ToLocalTime(moment);
    ASSERT_TRUE(back.has_value()) << "no local time for " << moment;
    EXPECT_EQ(Shown(*back), Shown(local));
  }
}

TEST(HostTime, FieldsOutOfTheirRangeCarryOver) {
  struct Case {
    host::LocalTime given;
    host::LocalTime same_as;
  };
  const Case cases[] = {
      {{2024, 3, 0, 12, 0, 0}, {2024, 2, 29, 12, 0, 0}},     // day 0: the month before's last
      {{2023, 2, 31, 12, 0, 0}, {2023, 3, 3, 12, 0, 0}},     // 31 February
      {{2023, 13, 1, 12, 0, 0}, {2024, 1, 1, 12, 0, 0}},     // month 13
      {{2024, 15, 31, 12, 0, 0}, {2025, 3, 31, 12, 0, 0}},   // month 15, DOS's largest
      {{2024, 0, 15, 12, 0, 0}, {2023, 12, 15, 12, 0, 0}},   // month 0: December before
      {{2024, 1, 31, 24, 0, 0}, {2024, 2, 1, 0, 0, 0}},      // hour 24
      {{2024, 1, 15, 12, 63, 0}, {2024, 1, 15, 13, 3, 0}},   // minute 63
      {{2024, 1, 15, 12, 59, 62}, {2024, 1, 15, 13, 0, 2}},  // second 62
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.given));
    EXPECT_EQ(host::FromLocalTime(c.given), host::FromLocalTime(c.same_as))
        << "expected the moment of " << Shown(c.same_as);
  }
}

}  // namespace
