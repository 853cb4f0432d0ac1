// `Button` and `PressButton`: a raised button with a centred label, and the same button
// pressed in, held until every mouse button is released, then raised again.
// `LabelledButton`: one button of a dialog described once, for drawing it, pressing it
// and testing a click on it, so that the three can never disagree.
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

struct LabelledButton {
  int x1, y1, x2, y2;  // both corners belong to the button
  const char* label;
  uint8_t fill_colour = 11;
  uint8_t text_colour = 0;

  void Draw() const;   // Button with this description
  void Press() const;  // PressButton with this description
  // Whether a click at the pointer's (x, y) is on the button, its edges included.
  bool Contains(uint16_t x, uint16_t y) const;
};

}  // namespace ui
