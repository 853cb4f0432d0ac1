// The process service on POSIX hosts: arguments are bytes, a child ended by a signal is
// told by that signal, the kill at a time limit is SIGKILL, and the host's records of a
// child (/proc) stay until it is collected, and are gone once a running child is dropped.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/host/child_process.h"
#include "tests/platform/child_process_fixture.h"

// The fixture's namespace holds the aliases and the test child's command.
namespace child_process_test {

// POSIX arguments are bytes: bytes that are no UTF-8 text arrive as they are.
TEST_F(ChildProcess, ArgumentBytesArriveAsTheyAre) {
  const child_process::Outcome outcome = child_process::Run(Child({"args", "\xE4\x80", "\x82"}));
  EXPECT_EQ(outcome.out, "[\xE4\x80]\n[\x82]\n");
}

TEST_F(ChildProcess, ASignalThatEndsTheChildIsTold) {
  const child_process::Outcome outcome = child_process::Run(Child({"abort"}));
  EXPECT_EQ(outcome.exit_code, 128 + SIGABRT);
  EXPECT_EQ(outcome.signal, SIGABRT);
  EXPECT_FALSE(outcome.timed_out);
}

TEST_F(ChildProcess, TheTimeLimitKillsWithSigkill) {
  child_process::Command command = Child({"sleep", "60000"});
  command.time_limit = 300ms;
  const child_process::Outcome outcome = child_process::Run(command);
  EXPECT_TRUE(outcome.timed_out);
  EXPECT_EQ(outcome.signal, SIGKILL);
}

TEST_F(ChildProcess, AnEndedChildStaysReadableUntilItIsCollected) {
  child_process::Child child(Child({"sleep", "60000"}));
  child.Terminate();
  ASSERT_TRUE(child.WaitForEnd(30s)) << "expected the child ended after Terminate";
  const fs::path record = "/proc/" + std::to_string(child.Id());
  if (!fs::exists("/proc/self")) GTEST_SKIP() << "this host has no /proc to look at";
  EXPECT_TRUE(fs::exists(record)) << "expected the ended child readable until Finish";
  child.Finish();
  EXPECT_FALSE(fs::exists(record)) << "expected the collected child gone";
}

TEST_F(ChildProcess, AChildThatIsDroppedRunningIsKilled) {
  if (!fs::exists("/proc/self")) GTEST_SKIP() << "this host has no /proc to look at";
  long long id = 0;
  {
    child_process::Child child(Child({"sleep", "60000"}));
    id = child.Id();
  }
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(id)))
      << "expected the dropped child killed and collected";
}

}  // namespace child_process_test
