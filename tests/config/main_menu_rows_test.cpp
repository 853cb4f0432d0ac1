// The main menu's eight row squares react over exactly the rectangle in which they are
// drawn, corners included, and each opens its own dialog or editor; one pixel beside a
// square the click is waited out and the menu stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config_run.h"
#include "platform/machine/graphics.h"
#include "screen_text.h"

namespace config_test {
namespace {

namespace gfx = platform::graphics;

struct RowCase {
  const char* opens;
  int y1, y2;              // the row's square spans x 50 to 80
  int panel_x1, panel_y1;  // the top-left corner of what it opens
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
    for (const auto& [x, y] :
         {std::pair{49, row.y1}, {81, row.y2}, {65, row.y1 - 1}, {65, row.y2 + 1}}) {
      ASSERT_EQ(Run(Click(x, y)), 120);
      const Difference changed = Compare(menu, frame_, kNoRect, false);
      EXPECT_EQ(changed.count, 0) << "expected the menu unchanged after a click at (" << x << ", "
                                  << y << "), got " << changed.count
                                  << " pixels changed, first at (" << changed.x << ", " << changed.y
                                  << ")";
    }
  }
}

// Each row shows the "Current : " line of its own setting, found by the row's text and
// read back from the screen; drawn in the table's order and in the reverse order, the
// rows show the same lines, since a row names its setting, not its place.
TEST_F(MainMenuRows, EachRowShowsTheCurrentLineOfItsOwnSettingInAnyOrder) {
  struct Line {
    const char* row_text;
    const char* current;  // "" for a row without a Current line
  };
  struct SettingsCase {
    uint8_t display, behaviour;
    std::vector<Line> lines;
  };
  // clang-format off
  const SettingsCase cases[] = {
      {0x2B, 0x01,
       {{"Add or delete an association", ""},
        {"Set startup number of columns", "Current : 1 column"},
        {"Set Date format", "Current : European"},
        {"Set Date-Time-window", "Current : No"},
        {"Add or Delete Archivers", ""},
        {"Set Sort order", "Current : Sort by Size"},
        {"Set mouse jumps", "Current : Yes"},
        {"Set Exploding Windows", "Current : No"}}},
      {0x12, 0x02,
       {{"Set startup number of columns", "Current : 2 columns"},
        {"Set Date format", "Current : American"},
        {"Set Date-Time-window", "Current : Yes"},
        {"Set Sort order", "Current : Sort by Extension"},
        {"Set mouse jumps", "Current : No"},
        {"Set Exploding Windows", "Current : Yes"}}},
  };
  // clang-format on
  std::vector<config::MenuRow> reversed(std::begin(config::kMenuRows), std::end(config::kMenuRows));
  std::reverse(reversed.begin(), reversed.end());
  for (const SettingsCase& c : cases) {
    for (const bool reverse : {false, true}) {
      SCOPED_TRACE(Hex(c.display) + " " + Hex(c.behaviour) + (reverse ? ", reversed" : ""));
      const int exit_code = RunBody("", [&] {
        ShowMenu(c.display, c.behaviour);
        if (reverse) {
          ui::HidePointer();
          ui::Panel(0, 0, 639, 479, 4);
          for (const config::MenuRow& row : reversed) config::DrawMenuRow(row);
        }
        for (const Line& line : c.lines) {
          const std::string prefix = line.row_text;
          const auto row = std::find_if(
              std::begin(config::kMenuRows), std::end(config::kMenuRows),
              [&](const config::MenuRow& r) { return std::string(r.text).starts_with(prefix); });
          ASSERT_NE(row, std::end(config::kMenuRows)) << "expected a row \"" << prefix << "...\"";
          EXPECT_EQ(ScreenText(90, row->text_y, static_cast<int>(prefix.size()), 14), prefix);
          const std::string want = line.current;
          if (want.empty()) {
            EXPECT_EQ(row->current, config::MenuSetting::None)
                << "expected no Current line for \"" << prefix << "...\"";
          } else {
            EXPECT_EQ(ScreenText(90, row->current_y, static_cast<int>(want.size()), 14), want)
                << "expected \"" << want << "\" under \"" << prefix << "...\"";
          }
        }
      });
      EXPECT_EQ(exit_code, 0);
    }
  }
}

}  // namespace
}  // namespace config_test
