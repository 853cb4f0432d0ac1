#include "ui/panel.h"

#include "platform/machine/graphics.h"
#include "platform/machine/speaker.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace ui {

namespace gfx = platform::graphics;

namespace {

constexpr int kExplodeSteps = 18;

// Eighteen bars growing from the centre by a twentieth of each half-extent; the panel's
// own bar completes the growth. Nothing is erased between steps.
void Explode(int x1, int y1, int x2, int y2, uint8_t colour) {
  gfx::SetFillSolid(colour);
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const int hx = (cx - x1) / 20, hy = (cy - y1) / 20;
  for (int i = 1; i <= kExplodeSteps; ++i) {
    gfx::Bar(cx - i * hx, cy - i * hy, cx + i * hx, cy + i * hy);
    platform::speaker::Delay(toolkit.ExplodeDelay);
  }
}

}  // namespace

void Panel(int x1, int y1, int x2, int y2, uint8_t colour) {
  HidePointer();
  if (toolkit.ExplodeOn) Explode(x1, y1, x2, y2, colour);
  gfx::SetFillSolid(colour);
  gfx::Bar(x1, y1, x2, y2);

  gfx::SetColour(0);
  gfx::Line(x1, y1, x2, y1);  // outline
  gfx::Line(x1, y1, x1, y2);
  gfx::Line(x1, y2, x2, y2);
  gfx::Line(x2, y1, x2, y2);
  gfx::Line(x1 + 2, y2 - 1, x2 - 1, y2 - 1);  // outer shadow
  gfx::Line(x2 - 1, y1 + 1, x2 - 1, y2 - 2);
  gfx::Line(x1 + 5, y1 + 5, x2 - 5, y1 + 5);  // groove, top and left
  gfx::Line(x1 + 5, y1 + 5, x1 + 5, y2 - 5);

  gfx::SetColour(1);
  gfx::Line(x1 + 1, y1 + 1, x2 - 2, y1 + 1);  // outer highlight
  gfx::Line(x1 + 1, y1 + 1, x1 + 1, y2 - 2);
  gfx::Line(x1 + 6, y2 - 5, x2 - 5, y2 - 5);  // groove, bottom and right
  gfx::Line(x2 - 5, y1 + 6, x2 - 5, y2 - 5);
  ShowPointer();
}

}  // namespace ui
