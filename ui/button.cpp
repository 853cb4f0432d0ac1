/*
 * Paints push buttons directly on the screen and plays their press. Button draws the raised look;
 * PressButton draws the sunken one, waits in WaitForRelease, then calls Button to raise it again.
 * LabelledButton hands its own fields to both. Drawing happens between HidePointer and
 * ShowPointer, and both functions finish with left/top text and solid fill 11 set.
 */
#include "ui/button.h"

#include "platform/machine/graphics.h"
#include "ui/pointer.h"

namespace ui {

namespace gfx = platform::graphics;

namespace {

void Outline(int x1, int y1, int x2, int y2) {
  gfx::SetColour(0);
  gfx::Line(x1, y1, x2, y1);
  gfx::Line(x2, y1, x2, y2);
  gfx::Line(x2, y2, x1, y2);
  gfx::Line(x1, y2, x1, y1);
}

// Leaves text justification centred, so callers must set it back.
void CentredLabel(int x, int y, const std::string& label, uint8_t text_colour) {
  gfx::SetTextJustify(gfx::Horizontal::Centre, gfx::Vertical::Centre);
  gfx::SetColour(text_colour);
  gfx::OutTextXY(x, y, label);
}

}  // namespace

void Button(int x1, int y1, int x2, int y2, const std::string& label, uint8_t fill_colour,
            uint8_t text_colour) {
  const std::string shown = label.substr(0, kLabelCapacity);
  HidePointer();
  gfx::SetFillSolid(fill_colour);
  gfx::Bar(x1, y1, x2, y2);

  gfx::SetColour(14);  // light bevel
  gfx::Line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
  gfx::Line(x1 + 2, y1 + 2, x2 - 2, y1 + 2);
  gfx::Line(x1 + 1, y1 + 1, x1 + 1, y2 - 1);
  gfx::Line(x1 + 2, y1 + 2, x1 + 2, y2 - 2);
  // Drawn after the light lines, so corners both share, such as (x1 + 1, y2 - 1), end up dark.
  gfx::SetColour(10);  // dark bevel
  gfx::Line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
  gfx::Line(x1 + 2, y2 - 2, x2 - 2, y2 - 2);
  gfx::Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
  gfx::Line(x2 - 2, y1 + 2, x2 - 2, y2 - 2);
  Outline(x1, y1, x2, y2);

  // The extra 2 lowers the label one pixel: y1 = 10 and y2 = 30 give 21, not 20.
  CentredLabel((x1 + x2) / 2, (y1 + y2 + 2) / 2, shown, text_colour);
  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  gfx::SetFillSolid(11);
  ShowPointer();
}

void PressButton(int x1, int y1, int x2, int y2, const std::string& label, uint8_t fill_colour,
                 uint8_t text_colour) {
  const std::string shown = label.substr(0, kLabelCapacity);
  HidePointer();
  gfx::SetFillSolid(fill_colour);
  gfx::SetColour(0);
  gfx::Bar(x1, y1, x2, y2);
  Outline(x1, y1, x2, y2);
  gfx::SetColour(10);  // inner shadow along the top and left only
  gfx::Line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
  gfx::Line(x1 + 1, y2 - 1, x1 + 1, y1 + 1);
  // One pixel right of and below the raised label, so the text moves with the press.
  CentredLabel((x1 + x2) / 2 + 1, (y1 + y2 + 2) / 2 + 1, shown, text_colour);
  ShowPointer();

  WaitForRelease();

  HidePointer();
  Button(x1, y1, x2, y2, shown, fill_colour, text_colour);
  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  gfx::SetFillSolid(11);
  ShowPointer();
}

void LabelledButton::Draw() const {
  Button(x1, y1, x2, y2, label, fill_colour, text_colour);
}

void LabelledButton::Press() const {
  PressButton(x1, y1, x2, y2, label, fill_colour, text_colour);
}

// All four edges count as inside: with x1 = 10 and x2 = 20, both 10 and 20 hit.
bool LabelledButton::Contains(uint16_t x, uint16_t y) const {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

}  // namespace ui
