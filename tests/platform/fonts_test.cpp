// The two fonts made at build time and the text rendering over them: the code page 437
// pictures the file manager's screens rely on, and the key help's small stroked text
// with its arrow shafts.
#include "platform/machine/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/text_render.h"

namespace {

using platform::fonts::Glyph8x8;
using platform::fonts::StrokeGlyphFor;
using platform::graphics::Font;
using Pixels = std::set<std::pair<int, int>>;

Pixels Render(Font font, int size, int mx, int dx, int my, int dy, int x, int y,
              const std::string& text) {
  Pixels pixels;
  platform::text::RenderText(font, size, mx, dx, my, dy, x, y, text, [&](int px, int py) {
    pixels.insert({px, py});
  });
  return pixels;
}

Pixels KeyLine(const std::string& text, int y) {
  return Render(Font::SmallStroked, 4, 1, 1, 1, 1, 35, y, text);
}

int Runs(uint8_t row) {  // separate strokes in one glyph row
  int runs = 0;
  for (int k = 0; k < 8; ++k)
    if ((row & (0x80 >> k)) && (k == 0 || !(row & (0x80 >> (k - 1))))) ++runs;
  return runs;
}

uint8_t Mirrored(uint8_t row) {
  uint8_t out = 0;
  for (int k = 0; k < 8; ++k)
    if (row & (1 << k)) out |= 0x80 >> k;
  return out;
}

int SetPixels(uint8_t code) {
  int count = 0;
  for (int row = 0; row < 8; ++row) count += std::popcount(Glyph8x8(code)[row]);
  return count;
}

const std::vector<std::string> kKeyLines = {
    "ESCAPE   : Close window, do nothing",          "ENTER    : Ok, Go, Do it, Execute",
    "HOME     : Go to the beginning of the line",   "END      : Go to the end of the line",
    "<        : Move cursor one position left",     "  >      : Move cursor one position right",
    "CTRL-<   : Move cursor 10 positions left",     "CTRL-  > : Move cursor 10 positions right",
    "BACKSPC  : Delete character before cursor",    "DELETE   : Delete character above cursor",
    "INSERT   : Toggle Insert- and Overwrite-mode", "CTRL-END : Delete from cursor to end of line",
};

TEST(Font8x8, BlockElementsAndBlanksComeThroughTheUnicodeTable) {
  struct Case {
    uint8_t code;
    uint8_t rows[8];
  };
  const Case cases[] = {
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
      {0xDC, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},              // lower half
      {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},              // upper half
      {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half
      {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // right half
      {0x00, {}},
      {0x20, {}},
      {0xFF, {}},  // no-break space
  };
  for (const Case& c : cases)
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(Glyph8x8(c.code)[row], c.rows[row])
          << "code 0x" << std::hex << int(c.code) << " row " << row << ": expected 0x"
          << int(c.rows[row]) << ", got 0x" << int(Glyph8x8(c.code)[row]);
}

TEST(Font8x8, EveryCodeButTheBlanksHasAGlyph) {
  for (int code = 1; code <= 254; ++code) {
    if (code == 0x20) continue;
    EXPECT_GT(SetPixels(code), 0) << "code 0x" << std::hex << code
                                  << ": expected a glyph, got blank";
  }
  // The five the console font lacks are drawn in, and not as copies of one another.
  const uint8_t drawn[] = {0x9E, 0xA9, 0xEC, 0xEF, 0xF0};
  for (uint8_t a : drawn)
    for (uint8_t b : drawn) {
      if (a >= b) continue;
      EXPECT_FALSE(std::equal(Glyph8x8(a), Glyph8x8(a) + 8, Glyph8x8(b)))
          << "codes 0x" << std::hex << int(a) << " and 0x" << int(b)
          << ": expected different glyphs, got the same";
    }
}

TEST(Font8x8, ControlCodesShowTheirPictures) {
  // Smileys: symmetric faces, the solid one (0x02) with more ink than the outline (0x01).
  for (uint8_t face : {uint8_t(0x01), uint8_t(0x02)})
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(Mirrored(Glyph8x8(face)[row]), Glyph8x8(face)[row])
          << "smiley 0x0" << int(face) << " row " << row << ": expected a symmetric row";
  EXPECT_GT(SetPixels(0x02), SetPixels(0x01))
      << "expected the solid smiley to have more pixels, got " << SetPixels(0x02) << " vs "
      << SetPixels(0x01);
  // Heart: two lobes on top, one point at the bottom.
  const uint8_t* heart = Glyph8x8(0x03);
  int first = 0, last = 7;
  while (first < 8 && heart[first] == 0) ++first;
  while (last >= 0 && heart[last] == 0) --last;
  ASSERT_LT(first, last) << "heart: expected several rows";
  EXPECT_EQ(Runs(heart[first]), 2) << "heart top row: expected 2 lobes, got " << Runs(heart[first]);
  EXPECT_EQ(std::popcount(heart[last]), 1)
      << "heart bottom row: expected 1 pixel, got " << std::popcount(heart[last]);
  // The house (127) is a picture too, not the blank of a control code.
  EXPECT_GT(SetPixels(0x7F), 0) << "house 0x7F: expected a glyph, got blank";
}

TEST(Font8x8, FileAndWaitMarkersAreBoxDrawingGlyphs) {
  // 0xD5 opens downwards and to the right: empty top, a stroke to the right edge only.
  const uint8_t* file = Glyph8x8(0xD5);
  EXPECT_EQ(file[0], 0) << "0xD5 top row: expected empty, got 0x" << std::hex << int(file[0]);
  EXPECT_NE(file[7], 0) << "0xD5 bottom row: expected the down stroke, got empty";
  bool right = false, left = false;
  for (int row = 0; row < 8; ++row) {
    right |= (file[row] & 0x01) != 0;
    left |= (file[row] & 0x80) != 0;
  }
  EXPECT_TRUE(right && !left) << "0xD5: expected a stroke to the right edge only";
  // 0xD0 opens upwards and to both sides: empty bottom, a stroke from edge to edge.
  const uint8_t* wait = Glyph8x8(0xD0);
  EXPECT_NE(wait[0], 0) << "0xD0 top row: expected the up stroke, got empty";
  EXPECT_EQ(wait[7], 0) << "0xD0 bottom row: expected empty, got 0x" << std::hex << int(wait[7]);
  EXPECT_TRUE(std::any_of(wait, wait + 8, [](uint8_t row) { return (row & 0x81) == 0x81; }))
      << "0xD0: expected a stroke from edge to edge";
  // The markers must not look like the single-line box characters beside them in a list.
  for (auto [marker, single] : {std::pair{0xD5, 0xDA}, std::pair{0xD0, 0xC1}}) {
    EXPECT_FALSE(std::equal(Glyph8x8(marker), Glyph8x8(marker) + 8, Glyph8x8(single)))
        << "expected 0x" << std::hex << marker << " to differ from 0x" << single;
  }
  // Every double-line box character has its own glyph.
  for (int code = 0xB5; code <= 0xD8; ++code) {
    for (int other = 0xB0; other <= 0xDF; ++other) {
      if (other == code) continue;
      EXPECT_FALSE(std::equal(Glyph8x8(code), Glyph8x8(code) + 8, Glyph8x8(other)))
          << "expected 0x" << std::hex << code << " and 0x" << other << " to differ";
    }
  }
}

TEST(Font8x8, TextIsCellsBlownUpBySize) {
  using platform::text::TextPixelHeight;
  using platform::text::TextPixelWidth;
  EXPECT_EQ(TextPixelWidth(Font::Default8x8, 1, 1, 1, 1, 1, "Quit"), 32);
  EXPECT_EQ(TextPixelWidth(Font::Default8x8, 2, 1, 1, 1, 1, "Quit"), 64);
  EXPECT_EQ(TextPixelHeight(Font::Default8x8, 3, 1, 1, 1, 1), 24);
  // A full block at size 2 after a blank: exactly the 16 x 16 square of the second cell.
  const Pixels pixels = Render(Font::Default8x8, 2, 1, 1, 1, 1, 100, 50, " \xDB");
  EXPECT_EQ(pixels.size(), 256u) << "expected 256 pixels, got " << pixels.size();
  EXPECT_EQ(*pixels.begin(), std::make_pair(116, 50));
  EXPECT_EQ(*pixels.rbegin(), std::make_pair(131, 65));
  // Bit 7 is the leftmost pixel: 'A' at size 1 has its apex in the middle columns only.
  const Pixels a = Render(Font::Default8x8, 1, 1, 1, 1, 1, 0, 0, "A");
  const uint8_t apex = Glyph8x8('A')[0];
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(a.count({column, 0}) == 1, (apex & (0x80 >> column)) != 0) << "column " << column;
}

TEST(StrokeFont, EveryPrintableCharacterHasStrokes) {
  for (int code = 32; code <= 126; ++code) {
    const auto& glyph = StrokeGlyphFor(code);
    EXPECT_GT(glyph.advance, 0) << "code " << code << ": expected an advance, got "
                                << glyph.advance;
    if (code == ' ')
      EXPECT_EQ(glyph.count, 0) << "space: expected no strokes";
    else
      EXPECT_GT(glyph.count, 1) << "code " << code << ": expected strokes, got " << glyph.count;
    for (int k = 0; k < glyph.count; ++k) ASSERT_TRUE(k > 0 || !glyph.points[k].pen_down);
  }
  // Capitals stand between the cap line and the baseline; anything else is the blank.
  for (char capital : {'E', 'H', 'T'}) {
    const auto& glyph = StrokeGlyphFor(capital);
    int top = 127, bottom = -128;
    for (int k = 0; k < glyph.count; ++k) {
      top = std::min<int>(top, glyph.points[k].y);
      bottom = std::max<int>(bottom, glyph.points[k].y);
    }
    EXPECT_EQ(top, platform::fonts::kStrokeCapTop) << capital;
    EXPECT_EQ(bottom, platform::fonts::kStrokeBaseline) << capital;
  }
  EXPECT_EQ(&StrokeGlyphFor(0xC4), &StrokeGlyphFor(' '));
  EXPECT_EQ(&StrokeGlyphFor(10), &StrokeGlyphFor(' '));
}

TEST(StrokeFont, KeyHelpLinesStayInsideThePanelAndTheirRows) {
  // Panel (20,20)-(303,210), inner groove 5 pixels in: text from x 35 must end before 298.
  for (size_t line = 0; line < kKeyLines.size(); ++line) {
    const int top = 42 + 12 * int(line);
    const Pixels pixels = KeyLine(kKeyLines[line], top);
    ASSERT_FALSE(pixels.empty());
    int left = 999, right = -1, high = 999, low = -1;
    for (auto [x, y] : pixels) {
      left = std::min(left, x), right = std::max(right, x);
      high = std::min(high, y), low = std::max(low, y);
    }
    EXPECT_GE(left, 35) << "line " << line + 1;
    EXPECT_LT(right, 298) << "line " << line + 1 << ": expected to end before 298, got " << right;
    EXPECT_LE(
        35 + platform::text::TextPixelWidth(Font::SmallStroked, 4, 1, 1, 1, 1, kKeyLines[line]),
        298)
        << "line " << line + 1;
    // Each line keeps to its own 12 rows, so neighbours never touch.
    EXPECT_GE(high, top) << "line " << line + 1;
    EXPECT_LT(low, top + 12) << "line " << line + 1 << ": expected rows below " << top + 12
                             << ", got " << low;
  }
  // Capitals about 6 pixels high at size 4.
  int high = 999, low = -1;
  for (auto [x, y] : KeyLine("H", 0)) high = std::min(high, y), low = std::max(low, y);
  EXPECT_TRUE(low - high + 1 >= 6 && low - high + 1 <= 7)
      << "expected a capital 6-7 pixels high, got " << low - high + 1;
}

TEST(StrokeFont, KeyHelpArrowSignsMeetTheirShafts) {
  struct Arrow {
    int line;          // 1-based key line
    std::string sign;  // the line up to and including the sign
    bool points_left;
    int shaft_x1, shaft_x2, shaft_y;
  };
  const Arrow arrows[] = {
      {5, "<", true, 35, 48, 96},
      {6, "  >", false, 36, 49, 108},
      {7, "CTRL-<", true, 66, 77, 120},
      {8, "CTRL-  >", false, 68, 80, 132},
  };
  for (const Arrow& arrow : arrows) {
    const int top = 42 + 12 * (arrow.line - 1);
    ASSERT_EQ(kKeyLines[arrow.line - 1].substr(0, arrow.sign.size()), arrow.sign);
    const Pixels before = KeyLine(arrow.sign.substr(0, arrow.sign.size() - 1), top);
    Pixels sign;
    for (auto pixel : KeyLine(arrow.sign, top))
      if (!before.count(pixel)) sign.insert(pixel);
    ASSERT_FALSE(sign.empty()) << "line " << arrow.line;
    // The tip is the sign's leftmost ('<') or rightmost ('>') pixel.
    auto tip = *sign.begin();
    for (auto pixel : sign)
      if (arrow.points_left ? pixel.first < tip.first : pixel.first > tip.first) tip = pixel;
    const int shaft_end = arrow.points_left ? arrow.shaft_x1 : arrow.shaft_x2;
    EXPECT_LE(std::abs(tip.first - shaft_end), 1)
        << "line " << arrow.line << ": expected the tip at x " << shaft_end << ", got "
        << tip.first;
    EXPECT_LE(std::abs(tip.second - arrow.shaft_y), 1)
        << "line " << arrow.line << ": expected the tip at y " << arrow.shaft_y << ", got "
        << tip.second;
    // An arrowhead: arms reaching at least 2 rows above and below the shaft.
    int high = 999, low = -1;
    for (auto [x, y] : sign) high = std::min(high, y), low = std::max(low, y);
    EXPECT_TRUE(high <= arrow.shaft_y - 2 && low >= arrow.shaft_y + 2)
        << "line " << arrow.line << ": expected arms from " << arrow.shaft_y - 2 << " to "
        << arrow.shaft_y + 2 << ", got " << high << " to " << low;
  }
}

TEST(StrokeFont, UserScaleStretchesEachAxis) {
  using platform::text::TextPixelHeight;
  using platform::text::TextPixelWidth;
  const int width = TextPixelWidth(Font::SmallStroked, 4, 1, 1, 1, 1, "Help");
  const int wide = TextPixelWidth(Font::SmallStroked, 4, 2, 1, 1, 1, "Help");
  EXPECT_LE(std::abs(wide - 2 * width), 1) << "expected about " << 2 * width << ", got " << wide;
  EXPECT_EQ(TextPixelWidth(Font::SmallStroked, 4, 1, 1, 3, 2, "Help"), width);
  const int height = TextPixelHeight(Font::SmallStroked, 4, 1, 1, 1, 1);
  const int tall = TextPixelHeight(Font::SmallStroked, 4, 1, 1, 3, 2);
  EXPECT_LE(std::abs(2 * tall - 3 * height), 2)
      << "expected about " << height * 3 / 2 << ", got " << tall;
  // The help title at 3/2 stays between the panel's groove (y 25) and the first key line.
  int high = 999, low = -1;
  for (auto [x, y] : Render(Font::SmallStroked, 4, 1, 1, 3, 2, 140, 26, "Help"))
    high = std::min(high, y), low = std::max(low, y);
  EXPECT_GT(high, 25) << "expected the title below the groove, got row " << high;
  EXPECT_LT(low, 42 + 3) << "expected the title above the first line's capitals, got row " << low;
}

TEST(PlotLine, EndPointsIncludedInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
    size_t pixels;
  };
  const Case cases[] = {
      {35, 96, 48, 96, 14}, {48, 96, 35, 96, 14}, {5, 5, 5, 5, 1},
      {0, 0, 3, 3, 4},      {2, 9, 0, 0, 10},     {0, 0, 10, -3, 11},
  };
  for (const Case& c : cases) {
    Pixels pixels;
    platform::text::PlotLine(c.x1, c.y1, c.x2, c.y2, [&](int x, int y) { pixels.insert({x, y}); });
    EXPECT_EQ(pixels.size(), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(pixels.count({c.x1, c.y1}) && pixels.count({c.x2, c.y2}))
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << ": expected both end points";
  }
}

}  // namespace
