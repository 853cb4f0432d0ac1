// Pointer services and the two polling idioms that stand at almost every place where
// the system waits for the mouse.
#pragma once

#include <cstdint>

namespace ui {

void ShowPointer();  // mouse function 1: the visibility counter goes up, at most to 0
void HidePointer();  // mouse function 2: the counter goes down
// Mouse function 3 into destinations chosen by the caller.
void ReadPointer(uint16_t& x, uint16_t& y, uint16_t& buttons);

// `WaitForPress`: while the mask last read is 0, read into PointerState. Ends at once
// when the mask is already not 0; afterwards x and y hold the position of the click.
void WaitForPress();
// `WaitForRelease`: while the mask is not 0, read the mask, throwing the positions into
// the scratch word, so that x and y keep the position of the click.
void WaitForRelease();

}  // namespace ui
