// The exploding-window dialog of menu row 8, with the delay entry and its test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace config {

// Row 8. "No Explod" clears bit 1 of BehaviourFlags, restores the screen, rewrites the
// row's "Current : " line and clears RedrawMenu; DelayChanged and NewDelay stay as they
// were. "Yes Explod" sets the bit and asks for the delay: an accepted value goes into
// NewDelay with DelayChanged true, an empty entry leaves DelayChanged false; RedrawMenu
// is set. Entered and left with the pointer visible and every mouse button up.
void ExplodeDialog();

// The delay the user typed: a text of decimal digits only, whose value is 0 to 255
// (leading zeros allowed, any length); anything else, the empty text included, gives
// no value and the entry is asked again.
std::optional<uint8_t> ParseDelay(const std::string& text);

}  // namespace config
