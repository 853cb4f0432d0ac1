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

// Answers are read in the terminal's character set (UTF-8 here, and in the C locale) and
// arrive as DOS text: a letter as its code page 437 byte, a letter code page 437 lacks
// named, bytes that are no UTF-8 told apart, and the end of the input told from an empty
// line. The echo shows the answer as it was typed.
TEST_F(ConsoleTest, AnswersArriveAsCodePage437) {
  struct Case {
    const char* name;
    std::string typed;
    std::string text, foreign;
    bool not_text, ended;
  };
  const Case cases[] = {
      {"ASCII", "c:\\viq\n", "c:\\viq", "", false, false},
      {"a letter of code page 437", "C:\\M\xc3\x9cLL\n", "C:\\M\x9aLL", "", false, false},
      {"letters of its upper half", "\xc3\xa1\xcf\x83\xc2\xa0\xe2\x95\x9d\n", "\xa0\xe5\xff\xbc",
       "", false, false},
      {"a letter it lacks", "C:\\\xe2\x82\xac\xc5\x93\n", "C:\\", "\xe2\x82\xac", false, false},
      {"a picture of a control code", "\xe2\x98\xba\n", "", "\xe2\x98\xba", false, false},
      {"bytes that are no UTF-8", "C:\\M\x9aLL\n", "C:\\MLL", "", true, false},
      {"a cut character at the end", "AB\xc3", "AB", "", true, false},
      {"an empty line", "\n", "", "", false, false},
      {"the end of the input", "", "", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::Answer answer;
    const std::string echoed = OnFile(c.typed, [&] { answer = console::ReadAnswer(); });
    EXPECT_EQ(answer.text, c.text)
        << "expected " << Shown(c.text) << ", got " << Shown(answer.text);
    EXPECT_EQ(answer.foreign, c.foreign);
    EXPECT_EQ(answer.not_text, c.not_text);
    EXPECT_EQ(answer.ended, c.ended);
    std::string line = c.typed.substr(0, c.typed.find('\n'));
    EXPECT_EQ(echoed, line + "\n") << "expected the answer echoed as typed";
  }
}

// The echo of an answer read from a pipe or a file never sends a control code to the
// terminal: an escape sequence typed into an answer is shown as text, as a terminal echoes
// it, and the answer itself keeps its bytes (for the refusal that follows).
TEST_F(ConsoleTest, ControlCodesOfAnAnswerAreEchoedAsCaretText) {
  struct Case {
    const char* name;
    std::string typed, echoed;
  };
  const Case cases[] = {
      {"clear screen", "c:\\\x1b[2Jviq\n", "c:\\^[[2Jviq\n"},
      {"window title and bell", "\x1b]0;owned\x07\n", "^[]0;owned^G\n"},
      {"a NUL, a tab and DEL", std::string("a\0b\tc\x7f\n", 7), "a^@b^Ic^?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::Answer answer;
    const std::string echoed = OnFile(c.typed, [&] { answer = console::ReadAnswer(); });
    EXPECT_EQ(echoed, c.echoed) << "expected " << Shown(c.echoed) << ", got " << Shown(echoed);
    EXPECT_EQ(answer.text, c.typed.substr(0, c.typed.size() - 1)) << "expected the answer whole";
  }
}

}  // namespace
