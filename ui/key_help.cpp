// `KeyHelp`: the list of the line editor's keys in the small stroked font.
//
// The help panel always stands at the same place, whatever the position of the editor
// that opened it; its save-under brings back the editor's panel with whatever else the
// help covered.
#include "ui/key_help.h"

#include <string>

#include "platform/machine/display.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/save_under.h"
#include "ui/toolkit_state.h"

namespace ui {

namespace gfx = platform::graphics;
namespace kbd = platform::keyboard;

namespace {

constexpr int kLeft = 20, kTop = 20, kRight = 303, kBottom = 210;
constexpr uint8_t kHelpPanelColour = 3;
constexpr uint8_t kTitleColour = 15;
constexpr int kStrokedSize = 4;
constexpr int kKeysLeft = 35, kFirstKeyTop = 42, kKeySpacing = 12;
constexpr uint8_t kEscape = 27;

// clang-format off
constexpr const char* kKeyLines[] = {
    "ESCAPE   : Close window, do nothing",
    "ENTER    : Ok, Go, Do it, Execute",
    "HOME     : Go to the beginning of the line",
    "END      : Go to the end of the line",
    "<        : Move cursor one position left",
    "  >      : Move cursor one position right",
    "CTRL-<   : Move cursor 10 positions left",
    "CTRL-  > : Move cursor 10 positions right",
    "BACKSPC  : Delete character before cursor",
    "DELETE   : Delete character above cursor",
    "INSERT   : Toggle Insert- and Overwrite-mode",
    "CTRL-END : Delete from cursor to end of line",
};
// clang-format on

// The font has no arrows: a short line through the middle of each "<" and ">" of the
// four cursor-movement lines gives it a shaft.
struct Shaft {
  int x1, x2, y;
};
constexpr Shaft kShafts[] = {{35, 48, 96}, {36, 49, 108}, {66, 77, 120}, {68, 80, 132}};

void DrawHelp() {
  gfx::SetTextStyle(gfx::Font::SmallStroked, kStrokedSize);
  gfx::SetUserCharSize(1, 1, 3, 2);
  gfx::SetColour(kTitleColour);
  gfx::OutTextXY(140, 26, "Help");

  gfx::SetUserCharSize(1, 1, 1, 1);
  gfx::SetColour(1);
  int top = kFirstKeyTop;
  for (const char* line : kKeyLines) {
    gfx::OutTextXY(kKeysLeft, top, line);
    top += kKeySpacing;
  }
  for (const Shaft& shaft : kShafts) gfx::Line(shaft.x1, shaft.y, shaft.x2, shaft.y);

  gfx::SetColour(kTitleColour);
  gfx::OutTextXY(80, 188, "Press any button to exit Help");
}

// Until a mouse button is down or Escape was typed; the positions read are thrown away.
// An extended key is read whole, other keys are read and forgotten.
void WaitForButtonOrEscape() {
  PointerRecord& pointer = toolkit.PointerState;
  uint8_t key = 'A';
  toolkit.EscapePressed = false;
  while (pointer.buttons == 0 && !toolkit.EscapePressed) {
    ReadPointer(pointer.scratch, pointer.scratch, pointer.buttons);
    if (kbd::KeyAvailable()) key = kbd::ReadKey();
    if (key == 0) key = kbd::ReadKey();
    if (key == kEscape) toolkit.EscapePressed = true;
  }
}

}  // namespace

void KeyHelp() {
  SavedRectangle saved = SaveRectangle(kLeft, kTop, kRight, kBottom);
  Panel(kLeft, kTop, kRight, kBottom, kHelpPanelColour);
  DrawHelp();
  std::string words = "Help";
  for (const char* line : kKeyLines) words += std::string("\n") + line;
  platform::display::Say(words + "\nPress any button to exit Help");

  WaitForButtonOrEscape();
  if (!toolkit.EscapePressed) WaitForRelease();
  toolkit.EscapePressed = false;

  gfx::SetTextStyle(gfx::Font::Default8x8, 1);
  RestoreRectangle(saved);
  platform::display::Say("");
}

}  // namespace ui
