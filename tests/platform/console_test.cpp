// The installer's console on a pipe or file: nothing but text and form feeds, and line
// input that drops CR and LF and reads end of input as an empty line.
#include "platform/machine/console.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/console_fixture.h"

namespace {

using console_test::ConsoleTest;
using console_test::OnFile;
using console_test::Shown;
namespace console = platform::console;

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
