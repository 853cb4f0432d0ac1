/*
 * Draws into the 640 by 480 frame that the graphics functions share, then reads the pixels back to
 * check them. Each shape gets a colour number that nothing else in the frame has, so its extent
 * and pixel count can be found by colour alone. Colour, fill, justification and frame persist
 * between calls, which is why a reset comes before each test and again between cases that count or
 * compare pixels. The text and saved-image tests compare the entire frame, so a stray pixel
 * anywhere fails them.
 */
#include "platform/machine/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/text_render.h"

namespace gfx = platform::graphics;

namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { gfx::Reset(); }

  // The bounding box of the pixels of colour `colour`; {1,1,0,0} when there are none.
  struct Box {
    int left, top, right, bottom;
  };
  static Box BoxOf(uint8_t colour) {
    // Starts inside out, so the first matching pixel sets all four edges and later ones can only
    // widen the box.
    Box box{gfx::kWidth, gfx::kHeight, -1, -1};
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) {
        if (gfx::GetPixel(x, y) != colour) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
    }
    return box;
  }
  static int Count(uint8_t colour) {
    int count = 0;
    // The frame is one byte a pixel, row after row; each comparison adds 0 or 1.
    for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i) count += gfx::Frame()[i] == colour;
    return count;
  }
};

TEST_F(GraphicsTest, LinesIncludeBothEndPointsWhicheverWayTheyAreGiven) {
  struct Case {
    // The count is the longer of the two distances plus one: 10 to 20 gives 11, and the diagonal
    // from 0,0 to 7,7 gives 8.
    int x1, y1, x2, y2, pixels;
  };
  const Case cases[] = {
      {10, 10, 20, 10, 11}, {20, 10, 10, 10, 11}, {5, 5, 5, 9, 5},
      {0, 0, 7, 7, 8},      {7, 0, 0, 7, 8},      {3, 3, 3, 3, 1},
  };
  for (const Case& c : cases) {
    // Without this, pixels of the previous line would be counted too.
    gfx::Reset();
    gfx::SetColour(9);
    gfx::Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(gfx::GetPixel(c.x1, c.y1), 9) << "start of " << c.x1 << "," << c.y1;
    EXPECT_EQ(gfx::GetPixel(c.x2, c.y2), 9) << "end of " << c.x2 << "," << c.y2;
    EXPECT_EQ(Count(9), c.pixels) << "expected " << c.pixels << " pixels for line " << c.x1 << ","
                                  << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsTest, BarFillsBetweenOppositeCornersAndClipsToTheScreen) {
  gfx::SetFillSolid(5);
  gfx::Bar(30, 40, 10, 20);  // corners given the other way round
  Box box = BoxOf(5);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 40);
  // Both corners belong to the bar: 10 to 30 and 20 to 40 are 21 pixels each way.
  EXPECT_EQ(Count(5), 21 * 21);

  gfx::Reset();
  gfx::SetFillSolid(6);
  gfx::Bar(-50, -50, 700, 2);
  EXPECT_EQ(Count(6), 640 * 3) << "expected the bar clipped to rows 0-2";
  gfx::SetColour(7);
  // Runs along the last row and past both sides, so exactly the 640 visible columns remain.
  gfx::Line(-10, 479, 1000, 479);
  EXPECT_EQ(Count(7), 640);
}

TEST_F(GraphicsTest, TextIsPlacedByItsJustification) {
  struct Case {
    gfx::Horizontal h;
    gfx::Vertical v;
    int left, top;  // expected top-left of the 16 x 8 text cell of "MM"
  };
  // "MM" is 16 pixels wide and 8 high, so centring on 100,100 starts the cell at 100 - 8 = 92 and
  // 100 - 4 = 96, while right and bottom start it at 84 and 92.
  const Case cases[] = {
      {gfx::Horizontal::Left, gfx::Vertical::Top, 100, 100},
      {gfx::Horizontal::Centre, gfx::Vertical::Centre, 92, 96},
      {gfx::Horizontal::Right, gfx::Vertical::Bottom, 84, 92},
  };
  for (const Case& c : cases) {
    gfx::Reset();
    gfx::SetColour(1);
    gfx::SetTextJustify(c.h, c.v);
    gfx::OutTextXY(100, 100, "MM");
    const Box box = BoxOf(1);
    EXPECT_GE(box.left, c.left);
    EXPECT_LE(box.right, c.left + 15);
    EXPECT_GE(box.top, c.top);
    EXPECT_LE(box.bottom, c.top + 7);
    // One column of slack, as the glyph's ink need not begin at the edge of its cell.
    EXPECT_LE(box.left, c.left + 1) << "expected the text to start at " << c.left;
  }
  // 13 characters of 8 pixels each.
  EXPECT_EQ(gfx::TextWidth("Quit and Save"), 104);
  EXPECT_EQ(gfx::TextHeight("x"), 8);
}

// The frame's own fast way of drawing the 8 x 8 font gives the font's pixels, also where
// a cell leaves the screen.
TEST_F(GraphicsTest, EightByEightTextIsTheFontsPixelsClippedToTheScreen) {
  const std::string text = "Ab\xD5\xD0~";
  // The second position loses columns on the left and rows at the bottom; the third loses rows at
  // the top and, with 40 pixels of text from x 620, the last 20 columns.
  for (auto [x, y] : {std::pair{100, 100}, std::pair{-3, 476}, std::pair{620, -4}}) {
    gfx::Reset();
    gfx::SetColour(9);
    gfx::OutTextXY(x, y, text);
    std::vector<uint8_t> expected(gfx::kWidth * gfx::kHeight, 0);
    platform::text::RenderText(gfx::Font::Default8x8, 1, 1, 1, 1, 1, x, y, text,
                               [&](int px, int py) {
                                 // RenderText is given unclipped positions, so the clipping is
                                 // done here; otherwise the index would leave the vector or wrap
                                 // into a neighbouring row.
                                 if (px >= 0 && px < gfx::kWidth && py >= 0 && py < gfx::kHeight)
                                   expected[py * gfx::kWidth + px] = 9;
                               });
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), gfx::Frame()))
        << "expected the font's pixels for text at " << x << "," << y;
  }
}

TEST_F(GraphicsTest, SavedRectangleComesBackExactlyEvenWhenPartlyOffScreen) {
  for (int y = 0; y < gfx::kHeight; ++y) {
    // A step right changes the colour by 7 and a step down by 3, modulo 16, so an image put back
    // one pixel off would not match.
    for (int x = 0; x < gfx::kWidth; ++x) gfx::PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  const std::vector<uint8_t> before(gfx::Frame(), gfx::Frame() + gfx::kWidth * gfx::kHeight);
  struct Rect {
    int x1, y1, x2, y2;
  };
  for (const Rect& r :
       {Rect{0, 0, 639, 479}, Rect{13, 7, 14, 7}, Rect{600, 450, 700, 500}, Rect{-5, -5, 20, 20}}) {
    std::vector<uint8_t> buffer(gfx::ImageSize(r.x1, r.y1, r.x2, r.y2));
    gfx::GetImage(r.x1, r.y1, r.x2, r.y2, buffer.data());
    // Blanking the area first makes sure that the match comes from PutImage and not from pixels
    // left untouched.
    gfx::SetFillSolid(0);
    gfx::Bar(r.x1, r.y1, r.x2, r.y2);
    // Takes the same corner as GetImage, even a negative one, so the saved pixels must line up
    // with the unclipped rectangle.
    gfx::PutImage(r.x1, r.y1, buffer.data());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gfx::Frame()))
        << "expected the frame restored for " << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
  }
}

TEST_F(GraphicsTest, ImageSizeIsTheHeaderAndAByteAPixel) {
  EXPECT_EQ(gfx::ImageSize(0, 0, 639, 479), 4u + 640u * 480u);
  EXPECT_EQ(gfx::ImageSize(10, 10, 10, 10), 5u);
  // Corners may come in either order: 9 columns by 4 rows, plus the 4 header bytes.
  EXPECT_EQ(gfx::ImageSize(8, 3, 0, 0), 4u + 9u * 4u);
}

TEST_F(GraphicsTest, DisplayedColourGoesThroughPaletteRegisterAndColourRegister) {
  const uint8_t rgb[3] = {63, 32, 0};
  // Components run from 0 to 63 here but from 0 to 255 in the displayed colour, so 63 becomes 255.
  gfx::SetColourRegisters(20, 1, rgb);  // colour 6 shows register 20 at power-on
  const gfx::Rgb shown = gfx::DisplayedColour(6);
  EXPECT_EQ(shown.r, 255);
  EXPECT_EQ(shown.g, 130);  // 32 * 255 / 63 = 129.5, rounded
  EXPECT_EQ(shown.b, 0);
  EXPECT_EQ(gfx::GetPaletteRegister(8), 56);
}

}  // namespace
