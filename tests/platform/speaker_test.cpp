/*
 * Checks the trace that the speaker calls write to the file named by VIQ_TRACE. Both tests set the
 * variable before Reset, then restore it and call Reset again before looking at the file, so keep
 * that order. Each test uses its own file name in the temporary directory and removes the file at
 * its end.
 */
#include "platform/machine/speaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scoped_environment.h"

namespace {

TEST(Speaker, TraceHasOneLinePerCallAndTimeIsVirtual) {
  const std::string path = (std::filesystem::temp_directory_path() / "viq-trace.txt").string();
  test_support::ScopedEnvironment env;
  env.Set("VIQ_TRACE", path);
  platform::speaker::Reset();
  platform::speaker::Sound(220);
  platform::speaker::Delay(100);
  platform::speaker::NoSound();
  // A zero delay still gets its line in the trace but adds nothing to the virtual time: 100 + 0
  // stays 100.
  platform::speaker::Delay(0);
  EXPECT_EQ(platform::speaker::ElapsedMs(), 100u);
  env.Restore();
  platform::speaker::Reset();
  std::stringstream text;
  {
    std::ifstream in(path, std::ios::binary);  // closed before the removal
    text << in.rdbuf();
  }
  EXPECT_EQ(text.str(), "sound 220\ndelay 100\nnosound\ndelay 0\n");
  std::filesystem::remove(path);
}

TEST(Speaker, TraceIsMadeAtTheStartEvenWhenNothingIsCalled) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "viq-trace-empty.txt").string();
  {
    std::ofstream stale(path);
    stale << "delay 5\n";  // left over from an earlier run
  }
  test_support::ScopedEnvironment env;
  env.Set("VIQ_TRACE", path);
  platform::speaker::Reset();
  env.Restore();
  platform::speaker::Reset();
  ASSERT_TRUE(std::filesystem::exists(path)) << "expected a trace file, got none";
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "expected an empty trace";
  std::filesystem::remove(path);
}

}  // namespace
