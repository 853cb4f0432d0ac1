// The installer's console: ANSI colours in the DOS palette order on a terminal, nothing
// but text and form feeds on a pipe or file, NO_COLOR, and line input that drops CR and
// LF and reads end of input as an empty line.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/scoped_environment.h"

namespace {

namespace console = platform::console;

std::string Shown(const std::string& bytes) {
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

// Runs `body` with standard output on a fresh pseudo-terminal in raw mode; gives what
// reached the terminal.
std::string OnTerminal(const std::function<void()>& body) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(grantpt(master), 0);
  EXPECT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  EXPECT_GE(slave, 0);
  termios mode{};
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(slave, STDOUT_FILENO);
  body();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(slave);
  std::string got;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  close(master);
  return got;
}

// Runs `body` with standard input from `input` and standard output into a file.
std::string OnFile(const std::string& input, const std::function<void()>& body) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("viq-console-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/in", std::ios::binary) << input;
  std::fflush(stdout);
  int saved_in = dup(STDIN_FILENO), saved_out = dup(STDOUT_FILENO);
  int in = open((dir + "/in").c_str(), O_RDONLY);
  int out = open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  close(in);
  close(out);
  body();
  std::fflush(stdout);
  dup2(saved_in, STDIN_FILENO);
  dup2(saved_out, STDOUT_FILENO);
  close(saved_in);
  close(saved_out);
  std::ifstream result(dir + "/out", std::ios::binary);
  std::string got(std::istreambuf_iterator<char>(result), {});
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

TEST_F(ConsoleTest, TextPaletteInDosOrderBecomesAnsiColours) {
  // DOS: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int colour = 0; colour < 16; ++colour) {
    const std::string got = OnTerminal([&] {
      console::RestoreStartupColours();
      console::SetTextColour(static_cast<uint8_t>(colour));
    });
    const std::string expected = "\x1b[0m\x1b[0;" + std::to_string(foreground[colour]) + "m";
    EXPECT_EQ(got, expected) << "colour " << colour << ": expected " << Shown(expected) << ", got "
                             << Shown(got);
  }
  for (int colour = 0; colour < 8; ++colour) {
    const std::string got = OnTerminal([&] {
      console::RestoreStartupColours();
      console::SetTextBackground(static_cast<uint8_t>(colour));
    });
    const std::string expected = "\x1b[0m\x1b[0;" + std::to_string(background[colour]) + "m";
    EXPECT_EQ(got, expected) << "background " << colour << ": expected " << Shown(expected)
                             << ", got " << Shown(got);
  }
}

TEST_F(ConsoleTest, OnATerminalTheScreenIsClearedInTheBackgroundInForce) {
  const std::string got = OnTerminal([] {
    console::SetTextColour(15);
    console::SetTextBackground(1);
    console::ClearScreen();
    console::WriteLine("Hi");
    console::Bell();
    console::RestoreStartupColours();
    console::ClearScreen();
  });
  const std::string expected =
      "\x1b[0;97m\x1b[0;97;44m\x1b[0;97;44m\x1b[2J\x1b[HHi\n\a\x1b[0m\x1b[0m\x1b[2J\x1b[H";
  EXPECT_EQ(got, expected) << "expected " << Shown(expected) << ", got " << Shown(got);
}

TEST_F(ConsoleTest, NoColorKeepsTheClearsAndDropsTheColours) {
  env_.Set("NO_COLOR", "1");
  const std::string got = OnTerminal([] {
    console::SetTextColour(15);
    console::SetTextBackground(2);
    console::ClearScreen();
    console::RestoreStartupColours();
  });
  EXPECT_EQ(got, "\x1b[2J\x1b[H") << "got " << Shown(got);
}

TEST_F(ConsoleTest, APipeGetsPlainTextFormFeedsAndBells) {
  const std::string got = OnFile("", [] {
    console::SetTextColour(15);
    console::SetTextBackground(1);
    console::ClearScreen();
    console::Write("   Path : ");
    console::Bell();
    console::WriteLine();
    console::RestoreStartupColours();
    console::ClearScreen();
  });
  EXPECT_EQ(got, "\f   Path : \a\n\f") << "got " << Shown(got);
}

TEST_F(ConsoleTest, LinesLoseTheirEndsAndEndOfInputIsAnEmptyLine) {
  std::string lines[5];
  const std::string echoed = OnFile("c:\\viq\r\n\r\n\nlast", [&] {
    for (std::string& line : lines) line = console::ReadLine();
  });
  const std::string expected[5] = {"c:\\viq", "", "", "last", ""};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i << ": expected \"" << expected[i]
                                     << "\", got \"" << Shown(lines[i]) << "\"";
  }
  // Input that is not typed on a terminal is echoed, so the transcript shows the answers.
  EXPECT_EQ(echoed, "c:\\viq\n\n\nlast\n\n") << "got " << Shown(echoed);
}

}  // namespace
