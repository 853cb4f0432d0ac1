// The two fonts of the graphics service, made at build time from Debian's font files.
#pragma once

#include <cstdint>

namespace platform::fonts {

// The 8 x 8 glyph of code page 437 character `code`: 8 rows, top first, bit 7 the
// leftmost pixel. Codes 1-31 and 127 are their code page 437 pictures.
const uint8_t* Glyph8x8(uint8_t code);

// The small stroked font in design units: x grows right from the glyph's left edge, y
// grows down from the top of the font's line. The line keeps kStrokeCapTop units free
// above the capitals, so that the middle of a capital (the point of '<' and '>') lies
// half way down a line of text, where the key help draws the shafts of its arrows.
inline constexpr int kStrokeCapTop = 9;     // top of a capital letter
inline constexpr int kStrokeBaseline = 30;  // the baseline: kStrokeCapTop + cap height 21
struct StrokePoint {
  int8_t x, y;
  bool pen_down;  // false: move there without drawing
};
struct StrokeGlyph {
  int advance;  // in design units
  const StrokePoint* points;
  int count;
};
// The glyph of printable ASCII `code` (32-126); any other code gives the blank.
const StrokeGlyph& StrokeGlyphFor(uint8_t code);

}  // namespace platform::fonts
