/*
 * Runs the key help once over a painted background and checks both what it showed and what it left
 * behind. The key that closes it is scripted before the call, and the screen is copied first, so
 * any spot not restored shows as a difference. The help itself is judged from the last recorded
 * frame, by single pixels and by counts per colour.
 */
#include "ui/key_help.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace gfx = platform::graphics;

namespace {

class KeyHelpTest : public ScreenTest {
 protected:
  // Pixels of `colour` in a rectangle of `frame`.
  static int Count(const Frame& frame, int x1, int y1, int x2, int y2, uint8_t colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
      // Both edges are included, and each match adds 1.
      for (int x = x1; x <= x2; ++x) count += frame[y * gfx::kWidth + x] == colour;
    }
    return count;
  }
};

TEST_F(KeyHelpTest, ShowsTheKeysInItsPanelAndRestoresTheScreen) {
  PaintBackground();
  const Frame before = Screen();
  Script("key esc\n");
  ui::KeyHelp();
  EXPECT_EQ(FirstDifference(before, Screen()), "") << "expected the screen as before";
  ASSERT_FALSE(Seen().empty());
  const Frame help = Seen().back();

  EXPECT_EQ(help[20 * gfx::kWidth + 20], 0) << "expected the panel's outline at (20, 20)";
  EXPECT_EQ(help[210 * gfx::kWidth + 303], 0) << "expected the outline at (303, 210)";
  EXPECT_EQ(help[200 * gfx::kWidth + 290], 3) << "expected the panel in colour 3";
  EXPECT_GT(Count(help, 130, 24, 200, 40, 15), 20) << "expected the title in colour 15";
  EXPECT_GT(Count(help, 35, 42, 290, 185, 1), 500) << "expected the key lines in colour 1";
  EXPECT_GT(Count(help, 80, 188, 290, 202, 15), 100) << "expected the closing hint in 15";
  struct Shaft {
    int x1, x2, y;
  };
  for (const Shaft& s :
       {Shaft{35, 48, 96}, Shaft{36, 49, 108}, Shaft{66, 77, 120}, Shaft{68, 80, 132}}) {
    // A one-row rectangle: 35 to 48 must give 14 pixels, so a single gap fails.
    EXPECT_EQ(Count(help, s.x1, s.y, s.x2, s.y, 1), s.x2 - s.x1 + 1)
        << "expected the arrow shaft at y " << s.y << " drawn whole";
  }
}

}  // namespace
