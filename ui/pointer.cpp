/*
 * Polls the mouse in busy loops that share `toolkit.PointerState`, so the mask one wait leaves
 * behind decides whether the next one reads at all.
 */
#include "ui/pointer.h"

#include "platform/machine/mouse.h"
#include "ui/toolkit_state.h"

namespace ui {

void ShowPointer() {
  platform::mouse::Show();
}
void HidePointer() {
  platform::mouse::Hide();
}

void ReadPointer(uint16_t& x, uint16_t& y, uint16_t& buttons) {
  const platform::mouse::State state = platform::mouse::Read();
  x = state.x;
  y = state.y;
  buttons = state.buttons;
}

void WaitForPress() {
  // A reference, so each read changes the mask the loop tests.
  PointerRecord& p = toolkit.PointerState;
  while (p.buttons == 0) ReadPointer(p.x, p.y, p.buttons);
}

void WaitForRelease() {
  PointerRecord& p = toolkit.PointerState;
  while (p.buttons != 0) ReadPointer(p.scratch, p.scratch, p.buttons);
}

}  // namespace ui
