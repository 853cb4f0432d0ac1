// The failure box of a run started from the desktop: which stops it shows, and the text
// it shows for them, broken into lines that fit the screen, every one of them shown.
#include "config/desktop_report.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/machine/graphics.h"
#include "platform/machine/script.h"
#include "tests/config/screen_text.h"
#include "tests/scenarios/screenshot_reader.h"
#include "ui/message_box.h"

namespace {

namespace gfx = platform::graphics;

// Splits at each '#', the mark that separates lines in the failure text. Empty pieces are kept:
// "a##b" gives "a", "" and "b", and an empty text gives one empty line, so the result is never an
// empty vector. The loop has no condition of its own; it ends when find reports no further '#',
// after the rest of the text has been stored.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('#');; end = text.find('#', start)) {
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// Undoes a break at blanks by putting one blank between lines. It matches the unbroken text only
// if each break dropped exactly one blank.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

// An empty explanation stands for a stop that has only its report line; the error number plays no
// part in the texts compared here.
platform::Stop Failure(const std::string& line, const std::string& explanation = "") {
  return {.error_number = 2, .line = line, .explanation = explanation, .call = {}};
}

// A normal end: a refusal, an ended script, a closed window.
platform::Halt Ending(int exit_code, const std::string& line) {
  return platform::Halt(exit_code, line);
}

TEST(FailureText, ShowsTheExplanationWhereThereIsOneElseTheReportLine) {
  const std::string line = "Runtime error 2 at 1A2B:0031.";
  EXPECT_EQ(config::FailureText(Failure(line)), line);
  EXPECT_EQ(config::FailureText(Failure(line, "C:\\VIQ\\VIQ.COM: file not found")),
            "C:\\VIQ\\VIQ.COM: file not found");
  // A Halt is built from an exit code and one line, so that line is the text expected.
  EXPECT_EQ(config::FailureText(Ending(1, "VIQ.PRG is damaged: patch markers not found")),
            "VIQ.PRG is damaged: patch markers not found");
}

TEST(FailureText, BreaksALongReasonAtBlanksIntoLinesThatFitTheScreen) {
  const std::string reason =
      "VIQCFG: C:\\GAMES\\VIQ\\VIQ.COM: file not found (is C:\\GAMES\\VIQ\\ the file "
      "manager's directory? see VIQCFG --help)";
  const std::vector<std::string> lines = Lines(config::FailureText(Failure("x", reason)));
  // The reason has 111 characters. The other tests bound the width to 60 through 99, since 60
  // letters stay on one line and 100 do not, so one line can never hold it.
  ASSERT_GE(lines.size(), 2u) << "expected the " << reason.size() << " characters broken";
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), config::kFailureLineWidth) << line;
    EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << "\"" << line << "\"";
  }
  // Rejoining proves that no word was lost, doubled or moved by the breaking.
  EXPECT_EQ(Joined(lines), reason);
}

TEST(FailureText, CutsAWordLongerThanALineAndEndsALineAtAHash) {
  const std::string path(100, 'A');
  const std::vector<std::string> cut = Lines(config::FailureText(Failure("x", "at " + path)));
  // "at" stands alone because the 100-letter word is not started on a partly used line; the word
  // is then cut at the full width, and the remainder fits on one more line.
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0], "at");
  EXPECT_EQ(cut[1], path.substr(0, config::kFailureLineWidth));
  EXPECT_EQ(cut[2], path.substr(config::kFailureLineWidth));

  // A '#' that belongs to the path ends the line as well, and the character itself is not shown.
  EXPECT_EQ(Lines(config::FailureText(Failure("x", "C:\\A#B\\ is missing"))),
            (std::vector<std::string>{"C:\\A", "B\\ is missing"}));
}

TEST(FailureText, KeepsEveryLineThatFitsTheScreen) {
  std::string six;
  for (char c = 'a'; c < 'g'; ++c) six += (six.empty() ? "" : "#") + std::string(60, c);
  EXPECT_EQ(config::FailureText(Failure("x", six)), six) << "expected all six lines";
  std::string words;
  for (int i = 0; i < 400; ++i) words += "word" + std::to_string(i) + " ";
  const std::vector<std::string> lines = Lines(config::FailureText(Failure("x", words)));
  EXPECT_EQ(lines.size(), config::kFailureLineCount);
  // The added blank makes the check end at a word boundary: without it, a last line cut to
  // "word12" would still pass as the start of "word123".
  EXPECT_TRUE(words.starts_with(Joined(lines) + " ")) << "expected whole lines";
}

// The box on the screen, read back from the screenshot taken while it waits: every line
// of a three-line and of a six-line message, and the line that asks for the click.
TEST(ShowFailure, ShowsEveryLineOfTheMessage) {
  platform::backend::Select(platform::backend::MakeHeadless());
  const std::string shot = ::testing::TempDir() + "viq_failure_box.png";
  for (int count : {3, 6}) {
    SCOPED_TRACE(std::to_string(count) + " lines");
    std::vector<std::string> lines;
    // Each line is 48 characters long, below the 60 known to fit, so the breaking leaves the lines
    // as they are and they can be searched for whole.
    for (int i = 0; i < count; ++i)
      lines.push_back("line " + std::to_string(i + 1) +
                      " of the advice, which says what to do next");
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "#") + line;
    gfx::Reset();
    ASSERT_EQ(gfx::EnterMode(), "");
    platform::script::Clear();
    // Order matters: the shot is taken while the box waits, and only then does the click let
    // ShowFailure return.
    platform::script::Load("shot " + shot + "\nclick 320 240\n", "test");
    config::ShowFailure(config::FailureText(Failure("x", text)));
    const scenario::Picture picture = scenario::ReadScreenshot(shot);
    ASSERT_EQ(picture.width, gfx::kWidth);
    for (int y = 0; y < picture.height; ++y) {
      // The picture goes back into the frame because GetPixel and ScreenText below read from
      // there.
      for (int x = 0; x < picture.width; ++x) gfx::PutPixel(x, y, picture.at(x, y));
    }
    // The lines are centred: each text row is read at every offset within a cell.
    std::string screen;
    for (int y = 0; y + 8 <= gfx::kHeight; ++y) {
      bool inked = false;
      // A row without a pixel of colour 1 cannot start a line of text, which saves trying eight
      // offsets on it.
      for (int x = 0; x < gfx::kWidth && !inked; ++x) inked = gfx::GetPixel(x, y) == 1;
      if (!inked) continue;
      for (int offset = 0; offset < 8; ++offset) {
        // 79 cells of 8 pixels take 632, so even at offset 7 the last one ends at x 639, the
        // screen's right edge.
        const std::string row = config_test::ScreenText(offset, y, 79);
        if (row.find("line ") != std::string::npos || row.find("Press any") != std::string::npos) {
          screen += row + "\n";
          // With the loop's own step this moves on 8 rows, past the text just read.
          y += 7;
          break;
        }
      }
    }
    for (const std::string& line : lines) {
      EXPECT_NE(screen.find(line), std::string::npos) << "expected \"" << line << "\" on\n"
                                                      << screen;
    }
    EXPECT_NE(screen.find("Press any Button"), std::string::npos) << screen;
  }
  platform::script::Clear();
  gfx::Reset();
}

TEST(ShowsInWindow, OnlyAFailureWithTheScreenOpenAndInputStillToCome) {
  platform::backend::Select(platform::backend::MakeHeadless());
  struct Case {
    const char* what;
    // Holds either kind of end, so that one table covers both overloads of ShowsInWindow.
    std::variant<platform::Stop, platform::Halt> end;
    bool screen_open;
    const char* script;  // nullptr: no script (input from a window)
    bool shown;
  };
  // Exit code and text both count: code 1 is shown with a text but not without one, and the
  // exhausted script is not shown although it has a text, since no click could come to close the
  // box.
  const Case cases[] = {
      {"run-time error", Failure("Runtime error 2 at 1A2B:0031."), true, "click 1 1\n", true},
      {"damaged markers", Ending(1, "VIQ.PRG is damaged: patch markers not found"), true, nullptr,
       true},
      {"before the screen opened", Failure("Runtime error 2 at 1A2B:0031."), false, nullptr, false},
      {"the window closed", Ending(0, ""), true, nullptr, false},
      {"a stop with nothing to say", Ending(1, ""), true, nullptr, false},
      {"the script ran out", Ending(120, "script ended while waiting for input"), true, "", false},
  };
  for (const Case& c : cases) {
    // Closes the screen a previous case opened; otherwise the case that needs it closed would find
    // it open.
    gfx::Reset();
    if (c.screen_open) {
      ASSERT_EQ(gfx::EnterMode(), "");
    }
    platform::script::Clear();
    // Tests the pointer, not the text: a script without lines is still loaded, which differs from
    // having no script.
    if (c.script) platform::script::Load(c.script, "test");
    const bool shown =
        std::visit([](const auto& end) { return config::ShowsInWindow(end); }, c.end);
    EXPECT_EQ(shown, c.shown) << c.what;
  }
  // Script and screen are shared by the whole process, so they are cleared for whichever test runs
  // next.
  platform::script::Clear();
  gfx::Reset();
}

}  // namespace
