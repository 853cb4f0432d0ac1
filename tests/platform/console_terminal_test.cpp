// The installer's console on a terminal (a pseudo-terminal, which POSIX hosts have): ANSI
// colours in the DOS palette order, clears in the background in force, and NO_COLOR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/machine/console.h"
#include "tests/platform/console_fixture.h"

namespace {

using console_test::ConsoleTest;
using console_test::Shown;
namespace console = platform::console;

// Runs `body` with standard output on a fresh pseudo-terminal in raw mode; gives what
// reached the terminal.
std::string OnTerminal(const std::function<void()>& body) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  // The other end can be opened only after grantpt and unlockpt.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(grantpt(master), 0);
  EXPECT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  EXPECT_GE(slave, 0);
  termios mode{};
  tcgetattr(slave, &mode);
  // Raw mode turns off output processing; otherwise each "\n" would arrive as "\r\n" and the
  // expected bytes would not match.
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  // Text buffered before this point belongs to the old standard output and must leave before the
  // descriptor is switched.
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(slave, STDOUT_FILENO);
  body();
  // Flushed while standard output is still the terminal; later, the body's buffered text would go
  // to the restored output and be missing from the result.
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(slave);
  std::string got;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  // Reading starts only after the body has returned, so its output has to fit in the terminal's
  // buffer. The loop ends after 50 ms of silence, on a hang-up with nothing left to read, or on a
  // failed read.
  while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  close(master);
  return got;
}

TEST_F(ConsoleTest, TextPaletteInDosOrderBecomesAnsiColours) {
  // DOS: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  // DOS and ANSI swap red and blue: DOS 1 is blue, ANSI 34 or 44, and DOS 4 is red, 31 or 41. A
  // background code is the foreground code plus 10.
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
      // The console remembers both colours between calls. Without this, the foreground left by the
      // loop above would appear in each background sequence.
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
  // Each colour sequence resets with 0 and then names every colour set so far, so the second one
  // repeats 97 beside 44. ClearScreen sends the colours again before it erases, because a terminal
  // may fill with the current background; after the restore that prefix is a plain reset.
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
  // The clear loses its colour prefix and the restore sends nothing, so one erase and one cursor
  // move are all that remain.
  EXPECT_EQ(got, "\x1b[2J\x1b[H") << "got " << Shown(got);
}

}  // namespace
