// The mouse driver: visibility counter, position and button mask.
//
// Hiding decrements the counter, showing increments it up to 0; the pointer is visible
// only at 0. The driver starts after its reset: pointer at (320, 240), every button up,
// counter -1 (hidden). The pointer is drawn over the picture by the backend, never into
// the frame buffer.
#pragma once

#include <cstdint>

#include "platform/machine/script.h"

namespace platform::mouse {

struct State {
  uint16_t x = 320;
  uint16_t y = 240;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

void Show();  // function 1
void Hide();  // function 2
// Function 3: the position and button mask now. With a script, takes the next script
// event by the delivery rules; with a host window, the host pointer.
State Read();

int VisibilityCounter();
bool Visible();
State Last();  // the state as last reported, without reading

// The host pointer as the backend reports it (platform/machine/display.h): what the next
// Read without a script gives.
void FollowHost(const State& host);
// The driver's reset, as described above (the host pointer not yet reported). Part of
// platform::Reset (platform/program/platform.h).
void Reset();

}  // namespace platform::mouse

namespace platform::input {

// How the mouse and the keyboard share the script's events: an event taken by a key read
// or a mouse read. A mouse event changes the driver's state (nobody looks until the next
// Read or Last), a key goes into the key buffer; the other kinds change nothing.
void Apply(const script::Event& event);

}  // namespace platform::input
