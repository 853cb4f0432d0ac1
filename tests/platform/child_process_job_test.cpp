// The process service on Windows: a child never outlives the program that started it,
// so that a test or tool that crashes leaves no program of its own behind (holding files
// and folders that Windows then cannot remove).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/host/child_process.h"
#include "tests/platform/child_process_fixture.h"

// The fixture's namespace holds the aliases and the test child's command.
namespace child_process_test {

TEST_F(ChildProcess, AGrandchildEndsWithTheChildThatStartedIt) {
  // While its parent lives, the grandchild does its work.
  const fs::path lived = scratch_ / "lived";
  child_process::Run(Child({"grandchild", "0", lived.string(), "sleep", "4000"}));
  EXPECT_TRUE(fs::exists(lived)) << "expected the grandchild to run while its parent lived";

  // A parent that ends (here: crashes) before the grandchild's wait is over takes it along.
  const fs::path outlived = scratch_ / "outlived";
  child_process::Run(Child({"grandchild", "2000", outlived.string(), "abort"}));
  std::this_thread::sleep_for(4s);
  EXPECT_FALSE(fs::exists(outlived)) << "expected the grandchild ended with its parent";
}

}  // namespace child_process_test
