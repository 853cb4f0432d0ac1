#include "platform/program/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <regex>
#include <stdexcept>

#include "platform/machine/graphics.h"
#include "tests/support/scoped_environment.h"

namespace {

namespace process = platform::process;

// Host memory that runs out outside the heap blocks ends the program as the heap
// overflow does, and the closing screenshot is still written.
TEST(RunProgram, HostOutOfMemoryIsRunTimeError203AndTheScreenshotIsStillWritten) {
  const std::filesystem::path shot =
      std::filesystem::path(::testing::TempDir()) / "viq_process_oom.png";
  std::filesystem::remove(shot);
  test_support::ScopedEnvironment env;
  env.Unset("VIQ_VIDEO");  // headless all the same: no window backend is registered here
  env.Set("VIQ_SCREENSHOT", shot.string());
  env.Set("VIQ_DRIVE_C", ::testing::TempDir());  // a mapped drive: no word about mapping
  char name[] = "VIQCFG";
  char* argv[] = {name, nullptr};
  ::testing::internal::CaptureStderr();
  const int code = process::RunProgram(1, argv, process::Kind::Graphics, [] {
    platform::graphics::PutPixel(1, 1, 5);
    throw std::bad_alloc();
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  env.Restore();
  EXPECT_EQ(code, 203) << "expected exit code 203, got " << code;
  EXPECT_TRUE(std::regex_match(
      err, std::regex("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\nVIQCFG: out of memory\n")))
      << "expected the run-time error line, got \"" << err << "\"";
  EXPECT_TRUE(std::filesystem::exists(shot)) << "expected the screenshot, got none";
  std::filesystem::remove(shot);
}

void RunFaultyProgram(test_support::ScopedEnvironment& env, const std::string& shot) {
  env.Unset("VIQ_VIDEO");  // headless all the same: no window backend is registered here
  env.Set("VIQ_SCREENSHOT", shot);
  char name[] = "VIQCFG";
  char* argv[] = {name, nullptr};
  process::RunProgram(1, argv, process::Kind::Graphics,
                      [] { throw std::logic_error("program fault"); });
}

// A fault of the program itself (an exception nobody expects) still ends the program as
// a crash, but the screen it leaves behind is written first.
TEST(RunProgram, AnUnexpectedExceptionGoesOnAfterTheScreenshotIsWritten) {
  const std::filesystem::path shot =
      std::filesystem::path(::testing::TempDir()) / "viq_process_crash.png";
  std::filesystem::remove(shot);
  test_support::ScopedEnvironment env;
  EXPECT_THROW(RunFaultyProgram(env, shot.string()), std::logic_error)
      << "expected the program's own fault to go on as a crash";
  env.Restore();
  EXPECT_TRUE(std::filesystem::exists(shot))
      << "expected the screenshot before the crash, got none";
  std::filesystem::remove(shot);
}

}  // namespace
