/*
 * Draws panels and buttons into the screen's frame and checks chosen pixels, the drawing state
 * left behind and the pointer's visibility. Most tests start from the fixture's blank screen with
 * the pointer shown; the palette test has no fixture and resets the graphics itself. Mouse input
 * is a script loaded before the call, so what remains of it afterwards tells how far the call
 * read. Pauses are checked through the speaker's count of elapsed milliseconds.
 */
#include <gtest/gtest.h>

#include "platform/machine/graphics.h"
#include "platform/machine/script.h"
#include "platform/machine/speaker.h"
#include "toolkit_fixture.h"
#include "ui/button.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace gfx = platform::graphics;

namespace {

using PanelTest = ToolkitTest;
using ButtonTest = ToolkitTest;

TEST_F(PanelTest, FrameLinesStandWhereTheyAreDrawn) {
  ui::Panel(100, 100, 300, 200, 8);
  struct Pixel {
    int x, y;
    uint8_t colour;
  };
  // Neighbouring points pin down which line owns each corner. The inner frame at 105 has colour 0
  // along its top and left, so (105, 195) is 0 while (106, 195) already belongs to the bottom line
  // in colour 1. At (101, 199) neither bevel line arrives and the fill colour 8 shows through.
  const Pixel pixels[] = {
      {100, 100, 0}, {300, 200, 0}, {101, 101, 1}, {298, 101, 1}, {299, 101, 0},
      {101, 198, 1}, {101, 199, 8}, {102, 199, 0}, {299, 198, 0}, {299, 199, 0},
      {105, 105, 0}, {295, 105, 0}, {105, 195, 0}, {106, 195, 1}, {295, 195, 1},
      {295, 106, 1}, {150, 150, 8}, {104, 150, 8}, {296, 150, 8}, {103, 103, 8},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y << ": expected "
                                      << int(p.colour) << ", got " << int(At(p.x, p.y));
  }
  EXPECT_EQ(gfx::GetColour(), 1) << "expected drawing colour 1 left behind";
  EXPECT_EQ(gfx::GetFillColour(), 8) << "expected the fill in the panel's colour";
  EXPECT_TRUE(platform::mouse::Visible());
}

TEST_F(PanelTest, ExplodingAnimationPausesAfterEachOfItsEighteenSteps) {
  ui::toolkit.ExplodeOn = true;
  ui::toolkit.ExplodeDelay = 7;
  ui::Panel(0, 0, 639, 479, 3);
  EXPECT_EQ(platform::speaker::ElapsedMs(), 18u * 7u);

  // Only the graphics are reset here: ExplodeOn stays true, and the elapsed time keeps its 126 ms
  // from the first panel. An unchanged total after the second panel therefore means that it added
  // no pause.
  gfx::Reset();
  ui::toolkit.ExplodeDelay = 0;
  gfx::SetFillSolid(0);
  ui::Panel(300, 200, 330, 230, 5);  // differences below 40: single-pixel steps of 0
  EXPECT_EQ(platform::speaker::ElapsedMs(), 18u * 7u) << "expected no pause with delay 0";
  EXPECT_EQ(At(315, 215), 5);
}

TEST_F(ButtonTest, RaisedButtonHasItsBevelsAndLeavesItsState) {
  ui::Button(100, 420, 250, 450, "Quit and Save", 11, 0);
  struct Pixel {
    int x, y;
    uint8_t colour;
  };
  const Pixel pixels[] = {
      {100, 420, 0},  {250, 450, 0},  {101, 421, 14}, {102, 422, 14}, {249, 421, 10},
      {101, 449, 10}, {248, 448, 10}, {249, 449, 10}, {103, 423, 11}, {247, 447, 11},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  }
  // The label is centred on ((x1 + x2) div 2, (y1 + y2 + 2) div 2) = (175, 436).
  int left = 640, right = -1, top = 480, bottom = -1;
  // The scan stays one pixel inside the outline, because outline and label are both colour 0 and
  // the outline would otherwise widen the measured box.
  for (int y = 421; y < 450; ++y) {
    for (int x = 101; x < 250; ++x) {
      if (At(x, y) != 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // Thirteen characters of 8 pixels make 104, so the label may cover x from 175 - 52 = 123 to 175
  // + 51 = 226, and y from 436 - 4 = 432 to 439. These are limits, not exact edges, since a glyph
  // need not fill its cell.
  EXPECT_GE(left, 175 - 52);
  EXPECT_LE(right, 175 + 51);
  EXPECT_GE(top, 432);
  EXPECT_LE(bottom, 439);
  EXPECT_EQ(gfx::GetColour(), 0);
  EXPECT_EQ(gfx::GetFillColour(), 11);
  EXPECT_EQ(gfx::GetHorizontalJustify(), gfx::Horizontal::Left);
  EXPECT_EQ(gfx::GetVerticalJustify(), gfx::Vertical::Top);
}

TEST_F(ButtonTest, LabelKeepsItsFirstTwentyCharacters) {
  ui::Button(0, 0, 400, 30, "ABCDEFGHIJKLMNOPQRSTUVWXY", 11, 0);
  // The pixels are copied because Frame() points at the live screen, which the reset and the
  // second button overwrite. Forty rows take in the whole button, whose last row is 30.
  std::vector<uint8_t> long_label(gfx::Frame(), gfx::Frame() + 640 * 40);
  gfx::Reset();
  ui::Button(0, 0, 400, 30, "ABCDEFGHIJKLMNOPQRST", 11, 0);
  EXPECT_TRUE(std::equal(long_label.begin(), long_label.end(), gfx::Frame()));
}

TEST_F(ButtonTest, PressButtonWaitsForTheReleaseAndKeepsTheClickPosition) {
  ui::toolkit.PointerState = {60, 90, 1, 0};  // the click the caller has seen
  platform::script::Load("down\nmove 200 300\nidle 3\nup\n", "t");
  ui::PressButton(50, 80, 80, 110, "", 11, 14);
  EXPECT_TRUE(platform::script::Empty()) << "expected it to read until the release";
  // The script releases the button at (200, 300), so 60 and 90 here mean that the later position
  // did not replace the click, although the button mask was brought up to date.
  EXPECT_EQ(ui::toolkit.PointerState.x, 60);
  EXPECT_EQ(ui::toolkit.PointerState.y, 90);
  EXPECT_EQ(ui::toolkit.PointerState.buttons, 0);
  EXPECT_EQ(At(51, 81), 14) << "expected the button raised again";
  EXPECT_EQ(At(79, 109), 10);
  EXPECT_TRUE(platform::mouse::Visible());
}

// A described button takes a click on every pixel it draws, its outline included, and
// none beside it; the pixels it draws are those the outline of Button draws.
TEST_F(ButtonTest, ADescribedButtonTakesTheClicksOnExactlyThePixelsItDraws) {
  constexpr ui::LabelledButton kButton = {100, 420, 250, 450, "Quit and Save"};
  // Colour 4 occurs nowhere in the button, which uses 0, 10, 11 and 14, so any pixel that is no
  // longer 4 was drawn by it.
  gfx::SetFillSolid(4);
  gfx::Bar(0, 0, 639, 479);
  kButton.Draw();
  struct Click {
    uint16_t x, y;
    bool on;
  };
  const Click clicks[] = {
      {100, 420, true},    {250, 420, true}, {100, 450, true},  {250, 450, true},
      {175, 435, true},    {99, 435, false}, {251, 435, false}, {175, 419, false},
      {175, 451, false},   {99, 419, false}, {251, 451, false}, {0, 0, false},
      {65535, 435, false},
  };
  for (const Click& c : clicks) {
    EXPECT_EQ(kButton.Contains(c.x, c.y), c.on) << "at " << c.x << "," << c.y;
    // The click at x = 65535, the largest a uint16_t holds, has no pixel to compare, so only
    // Contains is checked for it.
    if (c.x < 640 && c.y < 480) {
      EXPECT_EQ(At(c.x, c.y) != 4, c.on)
          << "at " << c.x << "," << c.y << ": drawn " << int(At(c.x, c.y));
    }
  }
}

TEST_F(ButtonTest, WaitForPressReturnsAtOnceWhenTheMaskIsNotZero) {
  ui::toolkit.PointerState.buttons = 2;
  platform::script::Load("move 1 1\n", "t");
  ui::WaitForPress();
  EXPECT_FALSE(platform::script::Empty()) << "expected no mouse read";
}

// The fixture has shown the pointer once. Panel and Button must undo just their own hiding: if
// either turned the pointer on outright, it would appear before the caller's ShowPointer.
TEST_F(ButtonTest, NestedHideAndShowAroundToolkitCallsKeepsVisibility) {
  ui::HidePointer();
  ui::Panel(0, 0, 100, 100, 3);
  ui::Button(10, 10, 50, 50, "x", 11, 0);
  EXPECT_FALSE(platform::mouse::Visible());
  ui::ShowPointer();
  EXPECT_TRUE(platform::mouse::Visible());
}

TEST(Palette, LoadPaletteGivesTheSixteenColoursTheirIntensities) {
  gfx::Reset();
  ui::LoadPalette();
  // GetColourRegister takes a register number, which can lie beyond the sixteen colours, and gives
  // intensities on the 0 to 63 scale; DisplayedColour below takes a colour and gives 0 to 255.
  const gfx::Rgb blue = gfx::GetColourRegister(20);
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(blue.g, 0);
  EXPECT_EQ(blue.b, 60);
  const gfx::Rgb yellow = gfx::GetColourRegister(63);
  EXPECT_EQ(yellow.r, 60);
  EXPECT_EQ(yellow.g, 60);
  EXPECT_EQ(yellow.b, 0);
  const gfx::Rgb lilac = gfx::DisplayedColour(8);
  EXPECT_EQ(lilac.r, 202);  // 50 * 255 / 63 = 202.4
  EXPECT_EQ(lilac.g, 121);
  // Scaling rounds to the nearest value: 60 * 255 / 63 = 242.9 gives 243, where cutting off the
  // fraction would give 242.
  EXPECT_EQ(lilac.b, 243);
}

}  // namespace
