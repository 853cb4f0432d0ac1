// `LineEditor`: the panel, the key loop, and the display steps of the key rules
// (line_edit_state.cpp) carried out in pixels.
//
// Panel geometry, relative to the panel's top-left corner (x, y); R = x + width - 6 is
// the right end of the text area. Window column k is the cell x + 13 + 8k to x + 20 + 8k.
#include "ui/line_editor.h"

#include "platform/machine/display.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "ui/key_help.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace ui {

namespace gfx = platform::graphics;
namespace kbd = platform::keyboard;

namespace {

constexpr int kHeight = 70;          // the panel spans y to y + 70
constexpr uint8_t kPanelColour = 8;  // and all erasing is in its colour
constexpr int kTextLeft = 13;
constexpr int kPromptTop = 12;
constexpr int kTextTop = 30;    // the characters
constexpr int kCursorTop = 33;  // the "_" mark, whose stroke is the row y + 40
constexpr int kModeTop = 50;
constexpr int kModeBottom = 58;
constexpr int kRightMargin = 6;
constexpr uint8_t kInsertState = 0x80;  // bit 7 of the BIOS shift flags

// The rows of each erase band.
struct Rows {
  int top, bottom;
};
Rows BandRows(Band band) {
  switch (band) {
    case Band::Text:
      return {kTextTop, 38};
    case Band::Cursor:
      return {39, 42};
    case Band::Full:
      break;
  }
  return {kTextTop, 42};
}

int ColumnLeft(const LineEditorPanel& p, int column) {
  return p.x + kTextLeft + 8 * column;
}
int RightEnd(const LineEditorPanel& p) {
  return p.x + p.width - kRightMargin;
}

// The prompt and the line as they stand, for a screen reader.
void SayPrompt(const LineEditorPanel& p) {
  platform::display::Say(p.prompt + "\n" + p.state.text);
}

void DrawModeLine(const LineEditorPanel& p) {
  gfx::SetColour(0);
  gfx::OutTextXY(p.x + kTextLeft, p.y + kModeTop,
                 p.state.insert_mode ? "Insert Mode" : "Overwrite Mode");
  gfx::SetColour(1);
}

void Carry(const LineEditorPanel& p, const DisplayStep& step) {
  using Kind = DisplayStep::Kind;
  switch (step.kind) {
    case Kind::Erase: {
      const Rows rows = BandRows(step.band);
      const int right = step.last_column == DisplayStep::kRightEnd
                            ? RightEnd(p)
                            : ColumnLeft(p, step.last_column) + 7;
      gfx::Bar(ColumnLeft(p, step.column), p.y + rows.top, right, p.y + rows.bottom);
      break;
    }
    case Kind::Text:
      gfx::OutTextXY(ColumnLeft(p, step.column), p.y + kTextTop, step.text);
      break;
    case Kind::Cursor:
      gfx::OutTextXY(ColumnLeft(p, step.column), p.y + kCursorTop, "_");
      break;
    case Kind::ModeLine:
      gfx::Bar(p.x + kTextLeft, p.y + kModeTop, RightEnd(p), p.y + kModeBottom);
      DrawModeLine(p);
      break;
    case Kind::Help:
      // The help panel leaves its own fill and colours; the editor goes on in its own.
      KeyHelp();
      SayPrompt(p);
      gfx::SetColour(1);
      gfx::SetFillSolid(kPanelColour);
      break;
  }
}

// DOS character input without echo: an extended key is 0, then its scan code.
EditKey ReadEditKey() {
  EditKey key;
  key.ascii = kbd::ReadKey();
  if (key.ascii == 0) key.scan = kbd::ReadKey();
  return key;
}

}  // namespace

LineEditorPanel OpenLineEditor(int x, int y, int width, const std::string& prompt,
                               const std::string& initial) {
  const std::string shown_prompt = prompt.substr(0, kPromptCapacity);
  LineEditorPanel p;
  p.x = x;
  p.y = y;
  p.width = width;
  p.state.text = initial.substr(0, kLineCapacity);

  HidePointer();
  // Keys typed before the editor opened are not meant for this line.
  while (kbd::KeyAvailable()) kbd::ReadKey();
  p.saved = SaveRectangle(x, y, x + width, y + kHeight);
  Panel(x, y, x + width, y + kHeight, kPanelColour);

  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  gfx::SetColour(1);
  gfx::OutTextXY(x + kTextLeft, y + kPromptTop, shown_prompt);
  gfx::OutTextXY(x + kTextLeft, y + kCursorTop, "_");

  // The mode follows the keyboard's own Insert state at every opening.
  const bool insert_mode = (kbd::ShiftFlags() & kInsertState) != 0;
  p.state = OpenLineEdit(p.state.text, width, insert_mode);
  gfx::OutTextXY(x + kTextLeft, y + kTextTop, Positions(p.state, 1, p.state.V));
  DrawModeLine(p);
  p.prompt = shown_prompt;
  SayPrompt(p);
  return p;
}

void LineEditorKey(LineEditorPanel& panel, EditKey key) {
  for (const DisplayStep& step : ApplyKey(panel.state, key)) Carry(panel, step);
}

std::string CloseLineEditor(LineEditorPanel& panel) {
  RestoreRectangle(panel.saved);
  gfx::SetFillSolid(11);
  ShowPointer();
  platform::display::Say("");
  return panel.state.text;
}

void LineEditor(int x, int y, int width, const std::string& prompt, const std::string& initial,
                std::string& result) {
  LineEditorPanel panel = OpenLineEditor(x, y, width, prompt, initial);
  while (!panel.state.done) LineEditorKey(panel, ReadEditKey());
  result = CloseLineEditor(panel);
}

}  // namespace ui
