/*
 * Tests two boxes that draw themselves, wait for a button or Escape and then put the screen back.
 * Since the box is gone when the call returns, a test first loads the script that will close it,
 * and the pixel checks work on the last frame recorded during the wait: BoxFrame fetches it and
 * Show paints it back onto the screen. Checks that the screen was restored use the live screen
 * instead, so they need no Show before them.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "screen_fixture.h"
#include "tests/support/scoped_environment.h"

namespace gfx = platform::graphics;

namespace {

class MessageBoxTest : public ScreenTest {
 protected:
  // The frame the user saw while the box waited (the last one before it closed).
  Frame BoxFrame() const {
    // A fatal ASSERT compiles only in a function returning void, so the failure is recorded here
    // and an empty frame returned, because back() on an empty vector is undefined.
    EXPECT_FALSE(Seen().empty()) << "expected the box to wait for input";
    return Seen().empty() ? Frame() : Seen().back();
  }

  // Shows `frame` on the screen, for the pixel checks.
  static void Show(const Frame& frame) {
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) gfx::PutPixel(x, y, frame[y * gfx::kWidth + x]);
    }
  }

  // Left edge of a line of `text` centred on `centre` in the 8 x 8 font.
  static int CentredLeft(int centre, const std::string& text) {
    // Half the text's width is 4 pixels per character: "Three" centred on 270 starts at 270 - 20 =
    // 250. The cast keeps the arithmetic signed.
    return centre - 8 * static_cast<int>(text.size()) / 2;
  }
};

TEST_F(MessageBoxTest, EachHashEndsALineAndLinesStandFifteenPixelsApart) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;  // "" where an empty line stands
  };
  const Case cases[] = {
      {"One#Two#Three", {"One", "Two", "Three"}},
      {"Left##Right", {"Left", "", "Right"}},
      {"Last#", {"Last", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    SetUp();
    Script("click 5 5\n");
    uint16_t x = 0, y = 0;
    ui::MessageBox(100, 100, 440, 182, 8, 1, c.text, x, y);
    Show(BoxFrame());
    // The first line stands 15 pixels below the box's top edge at 100. Three lines start at 115,
    // 130 and 145, which leaves top at 160 for the check below the last one.
    int top = 115;
    for (const std::string& line : c.lines) {
      if (!line.empty()) {
        EXPECT_EQ(TextCells(CentredLeft(270, line), top, line, 1, 8), "");
      } else {
        EXPECT_EQ(Filled(110, top, 430, top + 7, 8), "") << "expected an empty line";
      }
      top += 15;
    }
    // Nothing below the last line, down to the groove.
    EXPECT_EQ(Filled(110, top, 430, 176, 8), "");
  }
}

TEST_F(MessageBoxTest, ClosingRestoresTheScreenAndLeavesTheDrawingState) {
  PaintBackground();
  const Frame before = Screen();
  // Colours 4 and 2 differ from the 15 and 11 expected afterwards, so those can only have been set
  // by the box. The 7s in x and y serve the same purpose.
  gfx::SetColour(4);
  gfx::SetFillSolid(2);
  Script("key esc\n");
  uint16_t x = 7, y = 7;
  ui::MessageBox(100, 100, 440, 182, 4, 15, "A#B", x, y);
  EXPECT_EQ(FirstDifference(before, Screen()), "") << "expected the screen as before";
  EXPECT_EQ(gfx::GetColour(), 15) << "expected the text colour left behind";
  EXPECT_EQ(gfx::GetFillColour(), 11);
  EXPECT_EQ(gfx::GetHorizontalJustify(), gfx::Horizontal::Left);
  EXPECT_EQ(gfx::GetVerticalJustify(), gfx::Vertical::Top);
  EXPECT_EQ(platform::mouse::VisibilityCounter(), 0);
  EXPECT_TRUE(ui::toolkit.EscapePressed);
  EXPECT_EQ(x, 320) << "expected the position read during the wait";
  EXPECT_EQ(y, 240);
}

class ErrorBoxTest : public MessageBoxTest {
 protected:
  // The variable is restored before the speaker is reset, the same order as in Trace(), and the
  // file is removed last. Tests that never called Trace() have an empty name and remove nothing.
  void TearDown() override {
    env_.Restore();
    platform::speaker::Reset();
    if (!trace_.empty()) std::remove(trace_.c_str());
    MessageBoxTest::TearDown();
  }

  // Starts a speaker trace; returns its file.
  const std::string& Trace() {
    trace_ = ::testing::TempDir() + "viq_error_box_trace.txt";
    env_.Set("VIQ_TRACE", trace_);
    platform::speaker::Reset();
    return trace_;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that could not be opened adds nothing, so a missing trace reads as an empty string
    // and fails the comparison.
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string trace_;
  test_support::ScopedEnvironment env_;
};

TEST_F(ErrorBoxTest, BeepsThenShowsTheTextAndPressAnyButtonInRed) {
  const std::string& trace = Trace();
  Script("move 200 210\ndown\nup\n");
  ui::ErrorBox(100, 200, 500, 250, "Extension not specified, try again");
  EXPECT_EQ(Read(trace), "sound 220\ndelay 100\nnosound\n");
  // The backend's Sleep does nothing, so the 100 ms are counted without the test waiting for them.
  EXPECT_EQ(platform::speaker::ElapsedMs(), 100u);

  Show(BoxFrame());
  const std::string line = "Extension not specified, try again";
  EXPECT_EQ(TextCells(CentredLeft(300, line), 215, line, 1, 13), "");
  EXPECT_EQ(TextCells(CentredLeft(300, "Press any Button"), 230, "Press any Button", 1, 13), "");
  EXPECT_EQ(Filled(110, 240, 490, 244, 13), "");
}

TEST_F(ErrorBoxTest, KeepsTheFirst128CharactersOfTheText) {
  // Seven lines of 19 letters and a "#": the cut falls in the seventh line, after its
  // eighth letter, so the screen shows whether it is at 128 exactly.
  std::string text;
  for (char line = 'A'; line <= 'G'; ++line) text += std::string(19, line) + "#";
  ASSERT_EQ(text.size(), 140u);
  const auto shown = [&](const std::string& message) {
    Script("key esc\n");
    ui::ErrorBox(100, 100, 440, 250, message);
    return BoxFrame();
  };
  const Frame whole = shown(text);
  // Six full lines take 120 characters, so a cut at 128 leaves eight Gs on the seventh line, at
  // 115 + 6 * 15 = 205. The 127-character text must look different, or a cut one character too
  // early would go unnoticed.
  const Frame cut = shown(text.substr(0, 128));
  const Frame shorter = shown(text.substr(0, 127));
  EXPECT_EQ(FirstDifference(cut, whole), "") << "expected 140 characters shown as 128";
  EXPECT_NE(FirstDifference(cut, shorter), "") << "expected the 128th character shown";
  Show(whole);
  EXPECT_EQ(TextCells(CentredLeft(270, "GGGGGGGG"), 205, "GGGGGGGG", 1, 13), "");
  EXPECT_EQ(TextCells(CentredLeft(270, "Press any Button"), 220, "Press any Button", 1, 13), "");
}

TEST_F(ErrorBoxTest, LeavesEscapeClearAndTheClickInPointerState) {
  PaintBackground();
  const Frame before = Screen();
  Script("key esc\n");
  ui::ErrorBox(100, 200, 550, 250, "Path too long");
  // MessageBox leaves this flag set after Escape; ErrorBox must not.
  EXPECT_FALSE(ui::toolkit.EscapePressed) << "expected Escape cleared after the box";
  EXPECT_EQ(FirstDifference(before, Screen()), "");
  EXPECT_EQ(gfx::GetColour(), 1);
  EXPECT_EQ(gfx::GetFillColour(), 11);

  Script("move 400 220\ndown\nmove 10 10\nup\n");
  ui::ErrorBox(100, 200, 550, 250, "Path too long");
  // The position is that of the press; the move to 10, 10 made before the release is not kept.
  EXPECT_EQ(ui::toolkit.PointerState.x, 400);
  EXPECT_EQ(ui::toolkit.PointerState.y, 220);
  EXPECT_EQ(ui::toolkit.PointerState.buttons, 0);
  EXPECT_FALSE(ui::toolkit.EscapePressed);
  EXPECT_EQ(platform::mouse::VisibilityCounter(), 0);
}

}  // namespace
