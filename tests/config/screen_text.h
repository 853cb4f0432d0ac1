// Reading the screen back as text: which 8 x 8 glyph each character cell shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/machine/fonts.h"
#include "platform/machine/graphics.h"

namespace config_test {

// The text of `count` cells from (x, y) as the 8 x 8 font shows it in `colour`; a cell
// that matches no glyph reads as '?'. Printable ASCII is tried first, so that a blank
// reads as ' ' and not as code 0 or 255.
inline std::string ScreenText(int x, int y, int count, uint8_t colour = 1) {
  std::string text;
  for (int cell = 0; cell < count; ++cell) {
    uint8_t rows[8];
    for (int r = 0; r < 8; ++r) {
      rows[r] = 0;
      for (int c = 0; c < 8; ++c) {
        if (platform::graphics::GetPixel(x + 8 * cell + c, y + r) == colour) rows[r] |= 0x80 >> c;
      }
    }
    char found = '?';
    for (int pass = 0; pass < 2 && found == '?'; ++pass) {
      for (int code = 0; code < 256; ++code) {
        const bool printable = code >= 32 && code < 127;
        if (printable != (pass == 0)) continue;
        if (std::equal(rows, rows + 8, platform::fonts::Glyph8x8(static_cast<uint8_t>(code)))) {
          found = static_cast<char>(code);
          break;
        }
      }
    }
    text += found;
  }
  return text;
}

}  // namespace config_test
