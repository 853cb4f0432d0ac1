// The main menu's eight row squares react over exactly the rectangle in which they are
// drawn, corners included, and each opens its own dialog or editor; one pixel beside a
// square the click is waited out and the menu stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "config_run.h"
#include "platform/graphics.h"

namespace config_test {
namespace {

namespace gfx = platform::graphics;

struct RowCase {
  const char* opens;
  int y1, y2;                  // the row's square spans x 50 to 80
  int panel_x1, panel_y1;      // the top-left corner of what it opens
  uint8_t panel_colour;
};

// clang-format off
const RowCase kRows[] = {
    {"association editor", 80, 110, 20, 20, 3},
    {"columns dialog", 120, 150, 50, 85, 3},
    {"date format dialog", 160, 190, 50, 165, 3},
    {"date-time window dialog", 200, 230, 50, 235, 3},
    {"archiver editor", 240, 270, 50, 50, 3},
    {"sort-order dialog", 280, 310, 40, 270, 3},
    {"mouse-jump dialog", 320, 350, 50, 270, 3},
    {"exploding-window dialog", 360, 390, 40, 250, 3},
};
// clang-format on

// The corner of a Panel: black outline, the white highlight one pixel inside it, and the
// panel's face inside that. No other window of the program has this at the same place.
std::string PanelCornerAt(const Frame& frame, int x1, int y1, uint8_t colour) {
  const auto at = [&](int x, int y) { return frame[y * gfx::kWidth + x]; };
  struct Pixel {
    int x, y;
    uint8_t want;
  };
  const Pixel pixels[] = {{x1, y1, 0},         {x1 + 2, y1, 0},     {x1 + 1, y1 + 1, 1},
                          {x1 + 2, y1 + 1, 1}, {x1 + 1, y1 + 2, 1}, {x1 + 2, y1 + 2, colour}};
  for (const Pixel& p : pixels) {
    if (at(p.x, p.y) != p.want) {
      return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") expected " +
             std::to_string(p.want) + ", got " + std::to_string(at(p.x, p.y));
    }
  }
  return "";
}

std::string Click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

using MainMenuRows = ConfigRun;

TEST_F(MainMenuRows, EachSquareOpensItsOwnWindowOverItsWholeRectangle) {
  MakeDistribution(0x21, 0x00);
  WriteHostFile(root_ / "VIQ" / "VIQ_VIEW.DAT", "C:\\VIEW.EXE\r\n");
  WriteHostFile(root_ / "VIQ" / "VIQ_ARCH.DAT", "");
  ASSERT_EQ(Run(""), 120) << "expected the run to wait at the menu";
  const Frame menu = frame_;

  for (const RowCase& row : kRows) {
    SCOPED_TRACE(row.opens);
    for (const auto& [x, y] : {std::pair{50, row.y1}, {80, row.y1}, {50, row.y2}, {80, row.y2}}) {
      ASSERT_EQ(Run(Click(x, y)), 120) << "expected the script to end in what the click opened";
      EXPECT_EQ(PanelCornerAt(frame_, row.panel_x1, row.panel_y1, row.panel_colour), "")
          << "expected the " << row.opens << " open after a click at (" << x << ", " << y << ")";
    }
    for (const auto& [x, y] : {std::pair{49, row.y1}, {81, row.y2}, {65, row.y1 - 1},
                               {65, row.y2 + 1}}) {
      ASSERT_EQ(Run(Click(x, y)), 120);
      const Difference changed = Compare(menu, frame_, kNoRect, false);
      EXPECT_EQ(changed.count, 0) << "expected the menu unchanged after a click at (" << x
                                  << ", " << y << "), got " << changed.count
                                  << " pixels changed, first at (" << changed.x << ", "
                                  << changed.y << ")";
    }
  }
}

}  // namespace
}  // namespace config_test
