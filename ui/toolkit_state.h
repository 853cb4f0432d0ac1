// The toolkit's global state, alive for the whole run.
//
// The toolkit is procedural on purpose: its routines work on this one state object and
// on the platform's drawing state, and each leaves a known drawing state behind.
#pragma once

#include <cstdint>

namespace ui {

// `PointerState`: the mouse as last read. Every test in the system only asks whether
// the button mask is zero: any button counts as a click.
struct PointerRecord {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  uint16_t scratch = 0;  // destination for positions a caller throws away
};

struct ToolkitState {
  PointerRecord PointerState;
  bool ExplodeOn = false;      // Panel opens with the exploding animation
  uint8_t ExplodeDelay = 10;   // milliseconds after each animation step
  bool EscapePressed = false;  // set by the message box, cleared by the key help
};

extern ToolkitState toolkit;

// Back to the state at program start (for each test).
void ResetToolkit();

}  // namespace ui
