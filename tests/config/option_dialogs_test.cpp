// The start-up option dialogs: each sets or clears exactly its own bit (or the sort code)
// in memory, "Quit and Save" puts the bytes into VIQ.COM, clicks outside the buttons are
// waited out, the sort bands follow the unsigned 16-bit arithmetic of the pointer, and a
// closed dialog leaves the menu exactly as it was apart from its own "Current : " line.
#include "config/option_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/explode_dialog.h"
#include "config/main_menu.h"
#include "config/program_state.h"
#include "config_run.h"
#include "platform/machine/graphics.h"
#include "platform/machine/mouse.h"
#include "ui/toolkit_state.h"

namespace config_test {
namespace {

namespace gfx = platform::graphics;

// Clicks on the menu's row buttons.
constexpr char kColumnsRow[] = "click 65 135\n";
constexpr char kDateFormatRow[] = "click 65 175\n";
constexpr char kDateTimeRow[] = "click 65 215\n";
constexpr char kSortRow[] = "click 65 295\n";
constexpr char kMouseJumpRow[] = "click 65 335\n";

struct BitCase {
  const char* what;
  uint8_t display, behaviour;  // in VIQ.COM at start
  std::string clicks;          // after the menu is up, before "Quit and Save"
  uint8_t want_display, want_behaviour;
};

using OptionDialogs = ConfigRun;

TEST_F(OptionDialogs, EachButtonSetsOrClearsOnlyItsOwnBit) {
  const std::string columns = kColumnsRow, date = kDateFormatRow, date_time = kDateTimeRow,
                    jumps = kMouseJumpRow;
  const BitCase cases[] = {
      {"1 column sets bit 5", 0x01, 0x00, columns + "click 100 170\n", 0x21, 0x00},
      {"2 columns clears bit 5", 0xFF, 0xFF, columns + "click 230 170\n", 0xDF, 0xFF},
      {"1 column when already one column", 0x21, 0x00, columns + "click 100 170\n", 0x21, 0x00},
      {"2 columns when already two", 0x00, 0x00, columns + "click 230 170\n", 0x00, 0x00},
      {"European sets bit 3", 0x21, 0x00, date + "click 230 220\n", 0x29, 0x00},
      {"American clears bit 3", 0xFF, 0xFF, date + "click 100 220\n", 0xF7, 0xFF},
      {"American when already American", 0x21, 0x00, date + "click 100 220\n", 0x21, 0x00},
      {"date-time Yes sets bit 4", 0x21, 0x00, date_time + "click 100 320\n", 0x31, 0x00},
      {"date-time No clears bit 4", 0xFF, 0xFF, date_time + "click 230 320\n", 0xEF, 0xFF},
      {"Yes Jumps sets bit 0, exploding bit kept", 0x21, 0x02, jumps + "click 230 370\n", 0x21,
       0x03},
      {"No Jumps clears bit 0 only", 0xFF, 0xFF, jumps + "click 100 370\n", 0xFF, 0xFE},
      {"No Jumps when already off", 0x00, 0x02, jumps + "click 100 370\n", 0x00, 0x02},
      {"two dialogs in one visit", 0x01, 0x00,
       columns + "click 100 170\n" + date + "click 230 220\n", 0x29, 0x00},
  };
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDistribution(c.display, c.behaviour);
    ASSERT_EQ(Run(c.clicks + kQuitAndSave), 0) << "expected the run to end at Quit and Save";
    EXPECT_EQ(DisplayByte(), c.want_display)
        << "expected DisplayFlags " << Hex(c.want_display) << ", got " << Hex(DisplayByte());
    EXPECT_EQ(BehaviourByte(), c.want_behaviour)
        << "expected BehaviourFlags " << Hex(c.want_behaviour) << ", got " << Hex(BehaviourByte());
  }
}

// A click that misses both buttons neither chooses nor closes: if it did, the clicks that
// follow would land on the menu (one of them on a row button) and the run would not end
// at "Quit and Save".
TEST_F(OptionDialogs, ClicksBesideTheButtonsAreWaitedOut) {
  const BitCase cases[] = {
      {"between the columns buttons", 0x01, 0x00,
       std::string(kColumnsRow) + "click 170 170\nclick 100 170\n", 0x21, 0x00},
      {"European at its bottom-right corner", 0x21, 0x00,
       std::string(kDateFormatRow) + "click 280 235\n", 0x29, 0x00},
      {"one pixel right of and below European", 0x21, 0x00,
       std::string(kDateFormatRow) + "click 281 235\nclick 280 236\nclick 65 210\n", 0x21, 0x00},
      {"inside the panel but above the buttons", 0x21, 0x00,
       std::string(kDateTimeRow) + "click 100 309\nclick 100 336\nclick 230 320\n", 0x21, 0x00},
      {"outside the mouse-jump panel", 0x21, 0x01,
       std::string(kMouseJumpRow) + "click 600 370\nclick 10 10\nclick 165 385\n", 0x21, 0x00},
  };
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDistribution(c.display, c.behaviour);
    ASSERT_EQ(Run(c.clicks + kQuitAndSave), 0) << "expected the run to end at Quit and Save";
    EXPECT_EQ(DisplayByte(), c.want_display)
        << "expected DisplayFlags " << Hex(c.want_display) << ", got " << Hex(DisplayByte());
    EXPECT_EQ(BehaviourByte(), c.want_behaviour)
        << "expected BehaviourFlags " << Hex(c.want_behaviour) << ", got " << Hex(BehaviourByte());
  }
}

// The sort dialog closes after one click wherever it is; (y - 318) div 12 + 1 on unsigned
// 16-bit values picks the code, and only codes 1 to 5 are taken.
TEST_F(OptionDialogs, SortBandsPickTheCodeByYAlone) {
  struct SortCase {
    int x, y;
    uint8_t display, want;
  };
  const SortCase cases[] = {
      {600, 320, 0x2B, 0x29},  // right of the dialog: x is not looked at, code 1
      {100, 318, 0x2B, 0x29},  // first row of the Name band
      {100, 329, 0x2B, 0x29},  // last row of the Name band
      {100, 330, 0x29, 0x2A},  // Extension
      {100, 342, 0x29, 0x2B},  // Size
      {100, 360, 0x2B, 0x2C},  // Time: bits 3-7 kept
      {100, 377, 0x29, 0x2D},  // last row of Not sorted
      {100, 317, 0x2B, 0x2B},  // wraps round to code 5462: no change
      {100, 100, 0x2B, 0x2B},  // far above the dialog, wraps too
      {100, 378, 0x2B, 0x2B},  // code 6: no change
      {100, 410, 0xFD, 0xFD},  // inside the dialog below the bands: code 8, no change
      {100, 322, 0xC6, 0xC1},  // bits 6-7 carried through, an unknown code 6 replaced
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE("click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                 ") with DisplayFlags " + Hex(c.display));
    MakeDistribution(c.display, 0x00);
    const std::string script = std::string(kSortRow) + "click " + std::to_string(c.x) + " " +
                               std::to_string(c.y) + "\n" + kQuitAndSave;
    ASSERT_EQ(Run(script), 0) << "expected the dialog to close after one click";
    EXPECT_EQ(DisplayByte(), c.want)
        << "expected DisplayFlags " << Hex(c.want) << ", got " << Hex(DisplayByte());
    EXPECT_EQ(BehaviourByte(), 0x00)
        << "expected BehaviourFlags 0x00, got " << Hex(BehaviourByte());
  }
}

TEST_F(OptionDialogs, QuitWithoutSaveLeavesTheBytesAsTheyWere) {
  MakeDistribution(0x21, 0x00);
  const std::vector<uint8_t> com = Com();
  const std::string script = std::string(kColumnsRow) + "click 230 170\n" + kSortRow +
                             "click 100 360\n" + kMouseJumpRow + "click 230 370\n" +
                             kQuitWithoutSave;
  ASSERT_EQ(Run(script), 0);
  EXPECT_EQ(Com(), com) << "expected VIQ.COM unchanged, got DisplayFlags " << Hex(DisplayByte())
                        << " and BehaviourFlags " << Hex(BehaviourByte());
}

// After a dialog the menu is not drawn again: everything outside its cleared "Current : "
// area is the frame from before the dialog, and that area holds what a freshly drawn menu
// shows for the new value.
TEST_F(OptionDialogs, ClosedDialogLeavesTheMenuWithOnlyItsCurrentLineRewritten) {
  struct ScreenCase {
    const char* what;
    void (*dialog)();
    uint8_t display, behaviour;
    const char* click;  // a choice that changes the value
    Rect cleared;
  };
  // clang-format off
  const ScreenCase cases[] = {
      {"columns", config::ColumnsDialog, 0x21, 0x00, "click 230 170\n", {90, 136, 300, 144}},
      {"date format", config::DateFormatDialog, 0x21, 0x00, "click 230 220\n",
       {90, 176, 300, 184}},
      {"date-time window", config::DateTimeWindowDialog, 0x21, 0x00, "click 100 320\n",
       {90, 216, 300, 224}},
      {"mouse jumps", config::MouseJumpDialog, 0x21, 0x02, "click 230 370\n",
       {90, 336, 300, 344}},
      {"sort order", config::SortOrderDialog, 0x21, 0x00, "click 100 370\n",
       {90, 296, 350, 304}},
  };
  // clang-format on
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Frame before, after, fresh;
    bool redraw_after = true, visible_after = false;
    uint16_t buttons_after = 1;
    const int exit_code = RunBody(c.click, [&] {
      ShowMenu(c.display, c.behaviour);
      before = CurrentFrame();
      config::program.RedrawMenu = true;  // the dialog must clear it itself
      c.dialog();
      after = CurrentFrame();
      redraw_after = config::program.RedrawMenu;
      visible_after = platform::mouse::Visible();
      buttons_after = ui::toolkit.PointerState.buttons;
      config::DrawMenu();
      fresh = CurrentFrame();
    });
    ASSERT_EQ(exit_code, 0) << "expected the dialog to close after the click";
    EXPECT_FALSE(redraw_after) << "expected RedrawMenu false after the dialog, got true";
    EXPECT_TRUE(visible_after) << "expected the pointer visible after the dialog";
    EXPECT_EQ(buttons_after, 0) << "expected every mouse button up, got mask " << buttons_after;

    const Difference outside = Compare(before, after, c.cleared, false);
    EXPECT_EQ(outside.count, 0) << "expected the screen outside the Current line as before, got "
                                << outside.count << " pixels changed, first at (" << outside.x
                                << ", " << outside.y << ")";
    const Difference line = Compare(fresh, after, c.cleared, true);
    EXPECT_EQ(line.count, 0) << "expected the Current line as the menu draws it, got " << line.count
                             << " pixels differing, first at (" << line.x << ", " << line.y << ")";
    EXPECT_GT(Compare(before, after, c.cleared, true).count, 0)
        << "expected the Current line to show the new value";
  }
}

}  // namespace
}  // namespace config_test
