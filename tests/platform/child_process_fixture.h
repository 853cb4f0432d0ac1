// The process service under test: the test child (tests/support/test_child.cpp) started
// with steps, and a scratch directory for each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/child_process.h"
#include "platform/host/host_places.h"

namespace child_process_test {

namespace fs = std::filesystem;
namespace child_process = platform::child_process;
using namespace std::chrono_literals;

inline child_process::Command Child(std::vector<std::string> steps) {
  child_process::Command command;
  command.program = VIQ_TEST_CHILD;
  command.arguments = std::move(steps);
  command.capture = true;
  command.time_limit = 60s;
  return command;
}

class ChildProcess : public ::testing::Test {
 protected:
  void SetUp() override { scratch_ = platform::host::MakeTempDirectory("viq-child-test"); }
  void TearDown() override { fs::remove_all(scratch_); }
  fs::path scratch_;
};

}  // namespace child_process_test
