// The installer's console under test: its output made readable, standard input and output
// on files, and a fixture that gives back NO_COLOR and the start-up colours.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/host/host_places.h"
#include "platform/machine/console.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/standard_streams.h"

namespace console_test {

namespace console = platform::console;

inline std::string Shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      text += "ESC";
    } else if (c < 32) {
      text += "^" + std::string(1, static_cast<char>(c + 64));
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Runs `body` with standard input from `input` and standard output into a file.
inline std::string OnFile(const std::string& input, const std::function<void()>& body) {
  const std::filesystem::path dir = platform::host::MakeTempDirectory("viq-console");
  std::ofstream(dir / "in", std::ios::binary) << input;
  {
    test_support::RedirectedStandardStreams streams(dir / "in", dir / "out");
    body();
  }
  std::ifstream result(dir / "out", std::ios::binary);
  std::string got(std::istreambuf_iterator<char>(result), {});
  result.close();
  std::filesystem::remove_all(dir);
  return got;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { env_.Unset("NO_COLOR"); }
  void TearDown() override {
    env_.Restore();
    OnFile("", [] { console::RestoreStartupColours(); });
  }

  test_support::ScopedEnvironment env_;
};

}  // namespace console_test
