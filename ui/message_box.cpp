// `MessageBox` and `ErrorBox`.
//
// The wait polls the mouse and the keyboard in one loop, as the DOS program did: each
// pass reads the pointer, then takes at most one waiting key. An extended key arrives as
// 0 and its scan code; both bytes are read in the same pass, so an arrow key never
// leaves half of itself in the buffer for whoever reads the keyboard next.
#include "ui/message_box.h"

#include <algorithm>

#include "platform/machine/display.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/speaker.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/save_under.h"
#include "ui/toolkit_state.h"

namespace ui {

namespace gfx = platform::graphics;
namespace kbd = platform::keyboard;

namespace {

constexpr size_t kMessageCapacity = 255;
constexpr int kFirstLineOffset = 15;  // top of the first line below the panel's top
constexpr int kLineSpacing = 15;
constexpr uint8_t kEscape = 27;
constexpr unsigned kBeepTone_hz = 220;
constexpr unsigned kBeep_ms = 100;

// Each "#" ends a line; the lines are drawn centred on `centre_x`, 15 pixels apart.
void DrawLines(int centre_x, int top, const std::string& text) {
  int offset = kFirstLineOffset;
  size_t start = 0;
  for (;;) {
    const size_t hash = text.find('#', start);
    const size_t end = hash == std::string::npos ? text.size() : hash;
    gfx::OutTextXY(centre_x, top + offset, text.substr(start, end - start));
    if (hash == std::string::npos) break;
    start = hash + 1;
    offset += kLineSpacing;
  }
}

// The lines as a screen reader reads them: each "#" a line end.
std::string SpokenLines(std::string text) {
  std::replace(text.begin(), text.end(), '#', '\n');
  return text;
}

// Until a mouse button is down or Escape was typed. Keys other than Escape are read
// and forgotten; the remembered key keeps its value between passes.
void WaitForButtonOrEscape(uint16_t& x, uint16_t& y) {
  PointerRecord& pointer = toolkit.PointerState;
  pointer.buttons = 0;
  uint8_t key = 'A';
  toolkit.EscapePressed = false;
  while (pointer.buttons == 0 && !toolkit.EscapePressed) {
    ReadPointer(x, y, pointer.buttons);
    if (kbd::KeyAvailable()) key = kbd::ReadKey();
    if (key == 0) key = kbd::ReadKey();  // the scan code of an extended key
    if (key == kEscape) toolkit.EscapePressed = true;
  }
}

// The box with all of `message`.
void ShowBox(int x1, int y1, int x2, int y2, uint16_t panel_colour, uint16_t text_colour,
             const std::string& message, uint16_t& x, uint16_t& y) {
  HidePointer();
  gfx::SetTextJustify(gfx::Horizontal::Centre, gfx::Vertical::Top);
  SavedRectangle saved = SaveRectangle(x1, y1, x2, y2);
  Panel(x1, y1, x2, y2, static_cast<uint8_t>(panel_colour));
  gfx::SetColour(static_cast<uint8_t>(text_colour));
  DrawLines((x1 + x2) / 2, y1, message);
  ShowPointer();
  platform::display::Say(SpokenLines(message));

  WaitForButtonOrEscape(x, y);
  if (!toolkit.EscapePressed) WaitForRelease();

  HidePointer();
  RestoreRectangle(saved);
  platform::display::Say("");
  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  gfx::SetFillSolid(11);
  ShowPointer();
}

void Beep() {
  platform::speaker::Sound(kBeepTone_hz);
  platform::speaker::Delay(kBeep_ms);
  platform::speaker::NoSound();
}

}  // namespace

void MessageBox(int x1, int y1, int x2, int y2, uint16_t panel_colour, uint16_t text_colour,
                const std::string& text, uint16_t& x, uint16_t& y) {
  ShowBox(x1, y1, x2, y2, panel_colour, text_colour, text.substr(0, kMessageCapacity), x, y);
}

void ErrorBox(int x1, int y1, int x2, int y2, const std::string& text) {
  Beep();
  PointerRecord& pointer = toolkit.PointerState;
  MessageBox(x1, y1, x2, y2, 13, 1, text.substr(0, kErrorTextCapacity) + "#Press any Button",
             pointer.x, pointer.y);
  toolkit.EscapePressed = false;
}

void WholeErrorBox(int x1, int y1, int x2, int y2, const std::string& text) {
  Beep();
  PointerRecord& pointer = toolkit.PointerState;
  ShowBox(x1, y1, x2, y2, 13, 1, text + "#Press any Button", pointer.x, pointer.y);
  toolkit.EscapePressed = false;
}

}  // namespace ui
