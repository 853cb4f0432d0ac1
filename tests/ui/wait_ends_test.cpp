// What ends the toolkit's two waits for a button or Escape, the message box and the key
// help, one table for both: Escape ends the wait at once and what follows stays unread;
// a button ends it only when it goes up (a button still down at the opening too), and
// the reading stops there; an extended key is taken whole; other keys do not end it (the
// script then runs out while it waits).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen_fixture.h"
#include "ui/key_help.h"
#include "ui/message_box.h"

namespace gfx = platform::graphics;
namespace kbd = platform::keyboard;

namespace {

// Opens the wait; gives the position it reports: the message box's read position, the
// key help's pointer state (which it leaves as it was).
using Open = void (*)(uint16_t& x, uint16_t& y);

void OpenMessageBox(uint16_t& x, uint16_t& y) {
  ui::MessageBox(100, 100, 440, 182, 8, 1, "Notice", x, y);
}

void OpenKeyHelp(uint16_t& x, uint16_t& y) {
  ui::KeyHelp();
  x = ui::toolkit.PointerState.x;
  y = ui::toolkit.PointerState.y;
}

struct Position {
  uint16_t x, y;
};

struct Case {
  const char* name;
  Open open;
  bool key_help;  // the key help, ended, leaves the 8 x 8 font at size 1 behind
  std::string script;
  bool button_down;                  // the click that led here is still down at the opening
  bool runs_out;                     // the wait goes on until the script runs out (exit code 120)
  std::optional<int> next_x;         // the event left unread (a move to this x); none: all read
  bool escape_pressed;               // what the wait leaves in EscapePressed
  std::optional<Position> position;  // the position reported, where it matters
};

class WaitEnds : public ScreenTest {};

TEST_F(WaitEnds, EscapeAndAReleasedButtonEndTheWaitAndNothingElseDoes) {
  const Case cases[] = {
      {"message box: Escape closes it at once", OpenMessageBox, false,
       "move 30 40\nkey esc\nmove 9 9\n", false, false, 9, true, Position{30, 40}},
      {"message box: an extended key is taken whole", OpenMessageBox, false, "key left\nkey esc\n",
       false, false, std::nullopt, true, std::nullopt},
      {"message box: other keys do not close it", OpenMessageBox, false,
       "type q\nkey enter\nkey space\nkey f1\n", false, true, std::nullopt, false, std::nullopt},
      {"message box: a held button closes it on release", OpenMessageBox, false,
       "move 150 120\ndown\nmove 300 300\nidle 2\nup\nmove 9 9\n", false, false, 9, false,
       Position{150, 120}},  // the click position, not where the button went up
      {"message box: a button down at the opening closes it on release", OpenMessageBox, false,
       "down\nidle 1\nup\n", true, false, std::nullopt, false, std::nullopt},
      {"key help: Escape closes it at once", OpenKeyHelp, true,
       "key q\nkey left\nkey esc\nmove 1 1\n", false, false, 1, false, Position{5, 6}},
      {"key help: a button closes it on release", OpenKeyHelp, true,
       "move 100 100\ndown\nmove 200 200\nidle 2\nup\nmove 1 1\n", false, false, 1, false,
       Position{5, 6}},  // the positions read are thrown away
      {"key help: other keys do not close it", OpenKeyHelp, true, "type x\nkey enter\nkey f1\n",
       false, true, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Script(c.script);
    ui::toolkit.PointerState = {5, 6, 0, 0};
    if (c.button_down) {
      platform::mouse::Read();  // the click that led here, not yet released
      ui::toolkit.PointerState.buttons = 1;
    }
    uint16_t x = 0, y = 0;
    try {
      c.open(x, y);
      EXPECT_FALSE(c.runs_out) << "expected the wait to go on after the keys";
    } catch (const platform::Halt& halt) {
      EXPECT_TRUE(c.runs_out) << "expected the wait to end, got exit code " << halt.exit_code;
      EXPECT_EQ(halt.exit_code, 120) << "expected the script to run out while it waits";
    }
    if (c.next_x) {
      ASSERT_FALSE(platform::script::Empty()) << "expected it to stop reading at its end";
      EXPECT_EQ(platform::script::Peek().kind, platform::script::Event::Kind::Move);
      EXPECT_EQ(platform::script::Peek().x, *c.next_x) << "expected only the move after it left";
    } else if (!c.runs_out) {
      EXPECT_TRUE(platform::script::Empty()) << "expected the script read to its end";
    }
    EXPECT_FALSE(kbd::KeyAvailable()) << "expected no byte of the keys left in the buffer";
    EXPECT_EQ(ui::toolkit.EscapePressed, c.escape_pressed);
    if (!c.runs_out) {
      EXPECT_EQ(ui::toolkit.PointerState.buttons, 0);
    }
    if (c.position) {
      EXPECT_EQ(x, c.position->x);
      EXPECT_EQ(y, c.position->y);
    }
    if (c.key_help && !c.runs_out) {
      EXPECT_EQ(gfx::GetFont(), gfx::Font::Default8x8);
      EXPECT_EQ(gfx::GetTextSize(), 1);
    }
  }
}

}  // namespace
