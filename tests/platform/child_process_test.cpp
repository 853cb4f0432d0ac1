// The process service: arguments reach the child as they are (no shell), the child sees
// only the environment it is given, its input, directory, output, exit code and signal are
// what was asked and what happened, a hang ends at the time limit, and what cannot start
// is refused aloud.
#include "platform/host/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/child_process_fixture.h"

// The fixture's namespace holds the aliases and the test child's command.
namespace child_process_test {

// The test child prints each argument in brackets on a line of its own, so an empty argument still
// shows as "[]" and one split at its space would show as two lines. The strings hold what a shell
// would unquote, expand, split or run, and some UTF-8 bytes.
TEST_F(ChildProcess, ArgumentsArriveAsTheyAreWithNoShellBetween) {
  const std::vector<std::string> arguments = {
      "two words", "'single'", "\"double\"",  "$HOME",  "a;b|c&d",
      "*",         "",         "back\\slash", "`date`", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5"};
  std::vector<std::string> steps = {"args"};
  // Everything after "args" is printed as an argument, so no further step can follow these
  // strings.
  steps.insert(steps.end(), arguments.begin(), arguments.end());
  const child_process::Outcome outcome = child_process::Run(Child(steps));
  std::string expected;
  for (const std::string& argument : arguments) expected += "[" + argument + "]\n";
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, expected) << "expected\n" << expected << "got\n" << outcome.out;
}

TEST_F(ChildProcess, TheChildSeesOnlyTheEnvironmentItIsGiven) {
  // Three lookups, three outcomes: VIQ_ONLY keeps the second equals sign in its value, EMPTY is
  // set but empty and gives a blank line, and PATH, which is not in the list, gives "(unset)".
  child_process::Command command = Child({"env", "VIQ_ONLY", "env", "EMPTY", "env", "PATH"});
  command.environment = {"VIQ_ONLY=a value=with equals", "EMPTY="};
  const child_process::Outcome outcome = child_process::Run(command);
  EXPECT_EQ(outcome.out, "a value=with equals\n\n(unset)\n")
      << "expected the given variables and no PATH of ours, got \"" << outcome.out << "\"";
}

TEST_F(ChildProcess, InputBytesReachTheChildInItsDirectory) {
  std::string input = "line\r\nzero \0 byte\x1a then more\n";
  // If Run wrote all the input before it read any output, a child that echoes while it reads could
  // fill both pipes, and neither side would go on.
  input += std::string(200000, 'x');  // more than a pipe holds
  // The directory has to exist before Run, which refuses a missing one.
  fs::create_directories(scratch_ / "work");
  child_process::Command command = Child({"pwd", "cat"});
  command.input = input;
  command.directory = scratch_ / "work";
  const child_process::Outcome outcome = child_process::Run(command);
  const std::string expected = (scratch_ / "work").string() + "\n" + input;
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // Compared inside EXPECT_TRUE so that a mismatch does not print some 200,000 bytes twice; the
  // message gives the sizes and the first 60 bytes instead.
  EXPECT_TRUE(outcome.out == expected)
      << "expected the directory and " << input.size() << " bytes of input back, got "
      << outcome.out.size() << " bytes starting \"" << outcome.out.substr(0, 60) << "\"";
}

TEST_F(ChildProcess, ExitCodesSignalsAndStandardErrorAreTold) {
  struct Case {
    std::vector<std::string> steps;
    int exit_code, signal;
    std::string out, err;
  };
  // A child with no steps ends at once with 0 and writes nothing. In the last row the text goes to
  // standard error alone and the exit code is still 3, so output on that stream is not itself
  // taken for a failure.
  const Case cases[] = {
      {{}, 0, 0, "", ""},
      {{"exit", "7"}, 7, 0, "", ""},
      {{"args", "out"}, 0, 0, "[out]\n", ""},
      {{"err", "oops\n", "exit", "3"}, 3, 0, "", "oops\n"},
  };
  for (const Case& c : cases) {
    // The first step names the case; the empty list has no first element to read, hence the test
    // before it.
    SCOPED_TRACE(c.steps.empty() ? "nothing" : c.steps[0]);
    const child_process::Outcome outcome = child_process::Run(Child(c.steps));
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.signal, c.signal);
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST_F(ChildProcess, AHangEndsAtTheTimeLimitAndWhatWasWrittenIsKept) {
  // The text is written before the sleep, so it is already on its way when the limit strikes. Run
  // has to return it with timed_out set, not throw it away with the killed child.
  child_process::Command command = Child({"err", "before\n", "sleep", "60000"});
  command.time_limit = 300ms;
  const child_process::Outcome outcome = child_process::Run(command);
  EXPECT_TRUE(outcome.timed_out) << "expected the run killed at its limit";
  EXPECT_EQ(outcome.err, "before\n");

  // The other side of the limit: a child that ends by itself keeps its own exit code. The limit is
  // generous so that a slow machine does not reach it.
  command = Child({"sleep", "10", "exit", "4"});
  command.time_limit = 60s;
  const child_process::Outcome in_time = child_process::Run(command);
  EXPECT_FALSE(in_time.timed_out);
  EXPECT_EQ(in_time.exit_code, 4);
}

TEST_F(ChildProcess, WhatCannotStartIsRefusedNamingIt) {
  child_process::Command missing = Child({});
  missing.program = scratch_ / "no-such-program";
  // Caught by hand because the message matters too: it has to name the program that was not found.
  try {
    child_process::Run(missing);
    ADD_FAILURE() << "expected a refusal for a missing program";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-program"), std::string::npos)
        << "expected the program named, got " << error.what();
  }
  // The program itself exists here, so only the directory can be the reason for the refusal.
  child_process::Command nowhere = Child({"pwd"});
  nowhere.directory = scratch_ / "no-such-directory";
  EXPECT_THROW(child_process::Run(nowhere), std::runtime_error)
      << "expected a refusal for a missing working directory";
}

// A program left running: seen running, ended when asked, collected once; both streams
// into one file.
TEST_F(ChildProcess, AChildLeftRunningEndsWhenAskedAndIsCollectedOnce) {
  child_process::Command command;
  command.program = VIQ_TEST_CHILD;
  // Only standard error is written to, so finding the text in the output file shows that this
  // stream goes there too.
  command.arguments = {"err", "to the file\n", "sleep", "60000"};
  command.output_file = scratch_ / "output.txt";
  child_process::Child child(command);
  // A wait that runs out reports false and leaves the child as it was; it is not a time limit that
  // kills.
  EXPECT_FALSE(child.WaitForEnd(100ms)) << "expected the child still running";
  EXPECT_FALSE(child.Ended());
  child.Terminate();
  ASSERT_TRUE(child.WaitForEnd(30s)) << "expected the child ended after Terminate";
  const child_process::Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.signal, SIGTERM);
  // A death by signal is told twice: as the signal, and as 128 plus its number, as shells do.
  // SIGTERM is 15, so the exit code is 143.
  EXPECT_EQ(outcome.exit_code, 128 + SIGTERM);
  // The system hands over a child's end just once, so after Finish this answer has to rest on what
  // the object remembers.
  EXPECT_TRUE(child.Ended()) << "expected a collected child to count as ended";
  std::ifstream in(scratch_ / "output.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "to the file\n");
}

}  // namespace child_process_test
