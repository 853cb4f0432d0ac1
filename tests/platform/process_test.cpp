#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <new>
#include <regex>

#include "platform/graphics.h"

namespace {

namespace process = platform::process;

// Host memory that runs out outside the heap blocks ends the program as the heap
// overflow does, and the closing screenshot is still written.
TEST(RunProgram, HostOutOfMemoryIsRunTimeError203AndTheScreenshotIsStillWritten) {
  const std::filesystem::path shot =
      std::filesystem::path(::testing::TempDir()) / "viq_process_oom.png";
  std::filesystem::remove(shot);
  setenv("VIQ_VIDEO", "headless", 1);
  setenv("VIQ_SCREENSHOT", shot.c_str(), 1);
  char name[] = "VIQCFG";
  char* argv[] = {name, nullptr};
  ::testing::internal::CaptureStderr();
  const int code = process::RunProgram(1, argv, process::Kind::Graphics, [] {
    platform::graphics::PutPixel(1, 1, 5);
    throw std::bad_alloc();
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("VIQ_SCREENSHOT");
  unsetenv("VIQ_VIDEO");
  EXPECT_EQ(code, 203) << "expected exit code 203, got " << code;
  EXPECT_TRUE(std::regex_match(err, std::regex("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
      << "expected the run-time error line, got \"" << err << "\"";
  EXPECT_TRUE(std::filesystem::exists(shot)) << "expected the screenshot, got none";
  std::filesystem::remove(shot);
}

}  // namespace
