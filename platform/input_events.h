// Inside the platform: how the mouse and the keyboard share the script's events.
#pragma once

#include "platform/script.h"

namespace platform::input {

// A script event taken by a key read: a mouse event changes the mouse state (nobody
// looks), a key goes into the key buffer.
void Apply(const script::Event& event);

}  // namespace platform::input
