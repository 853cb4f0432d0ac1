// Local time on Windows follows the time zone Windows is set to, also when the environment
// holds a TZ variable, which the C run time would read as a zone of its own ("XYZ-5" is
// five hours east of UTC there): shells of Unix heritage and Wine pass such variables on.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "platform/host/host_time.h"
#include "tests/support/scoped_environment.h"

namespace {

namespace host = platform::host;

struct Seen {
  std::optional<host::LocalTime> local;
  int64_t moment;
};

Seen Look() {
  return {host::ToLocalTime(1721051127), host::FromLocalTime({2024, 1, 15, 12, 0, 0})};
}

TEST(HostTimeWindows, ATzVariableDoesNotMoveLocalTime) {
  const Seen before = Look();
  ASSERT_TRUE(before.local.has_value());
  {
    test_support::ScopedEnvironment scope;
    // Two zones twelve hours apart: at most one of them is the zone Windows is set to.
    for (const char* tz : {"XYZ-5", "XYZ+7"}) {
      SCOPED_TRACE(tz);
      scope.Set("TZ", tz);
      _tzset();  // the C run time reads the variable now
      const Seen after = Look();
      ASSERT_TRUE(after.local.has_value());
      EXPECT_EQ(after.local->hour, before.local->hour) << "expected the clock of Windows' zone";
      EXPECT_EQ(after.local->day, before.local->day);
      EXPECT_EQ(after.moment, before.moment);
    }
  }
  _tzset();
}

}  // namespace
