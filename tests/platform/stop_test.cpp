// The place in the run-time error report ("Runtime error N at SSSS:OOOO."): SSSS comes
// from the source file's path inside the source tree, OOOO is its line, so every build
// of the same sources prints the same place, wherever its checkout lay.
#include "platform/core/stop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <source_location>
#include <string>

namespace {

TEST(RunTimeErrorPlace, IsTheSameWhereverTheSourcesWereBuilt) {
  const std::source_location here = std::source_location::current();
  // The build names each file by its path in the tree, never by the checkout's folder.
  EXPECT_STREQ(here.file_name(), "tests/platform/stop_test.cpp");
  // 7C4D: the segment of that path; a build that hashed "/home/someone/viq/tests/..."
  // would print another one.
  char expected[64];
  std::snprintf(expected, sizeof expected, "Runtime error 2 at 7C4D:%04X.", here.line());
  EXPECT_EQ(platform::RunTimeErrorLine(2, here), expected);
  // Another line of the same file: the same segment, its own offset.
  const std::source_location next = std::source_location::current();
  std::snprintf(expected, sizeof expected, "Runtime error 2 at 7C4D:%04X.", here.line() + 9);
  EXPECT_EQ(platform::RunTimeErrorLine(2, next), expected);
}

}  // namespace
