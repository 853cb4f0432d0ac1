// The sixteen screen colours and their fixed roles: 0 the black outline and shadow,
// 1 the white highlight and normal text on panels, 14 and 10 the light and dark bevel
// of buttons, 11 the button face.
#pragma once

#include <cstdint>

namespace ui {

struct ColourIntensity {
  uint8_t red, green, blue;  // 0-63
};

// The intensities of colours 0-15, as LoadPalette puts them into the colour registers
// that the palette registers select.
extern const ColourIntensity kColours[16];

// `LoadPalette`: one block load of all 256 colour registers, the sixteen of the table at
// their register numbers. Called once, after the graphics mode is entered.
void LoadPalette();

}  // namespace ui
