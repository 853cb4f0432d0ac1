// `Button` and `PressButton`: a raised button with a centred label, and the same button
// pressed in, held until every mouse button is released, then raised again.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

inline constexpr size_t kLabelCapacity = 20;

// Leaves: justification left/top, fill solid in colour 11, drawing colour `text_colour`,
// pointer visibility as before. Only the first 20 characters of `label` are used.
void Button(int x1, int y1, int x2, int y2, const std::string& label, uint8_t fill_colour,
            uint8_t text_colour);

// Called after a click inside the button was seen; returns with the mouse buttons up
// (PointerState.buttons 0, x and y still the click) and the button raised again. Leaves
// the same drawing state as Button.
void PressButton(int x1, int y1, int x2, int y2, const std::string& label, uint8_t fill_colour,
                 uint8_t text_colour);

}  // namespace ui
