// Text in the two fonts of the graphics service, as pixels: measuring and drawing.
//
// The 8 x 8 font draws each character as its 8 x 8 glyph blown up by `size` (size 1 is
// 8 x 8 pixels); the user scale does not apply to it. The small stroked font draws each
// glyph's strokes as one-pixel lines, scaled from design units by
// size * kStrokePixels / kStrokeUnits and then by the user scale, mx/dx across and my/dy
// down. Sizes and scale factors below 1 count as 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine/graphics.h"

namespace platform::text {

using platform::graphics::Font;

// Size 4 at user scale 1/1, the key help's text, draws 7 pixels for 24 design units: a
// capital 6 pixels high, a line of text 12 pixels, the 44 characters of the longest key
// line in about 220 pixels, and the tips of '<' and '>' where the help's arrow shafts
// end.
inline constexpr int kStrokePixels = 7;  // per kStrokeUnits design units, times size
inline constexpr int kStrokeUnits = 96;

// Width and height in pixels of `text` in `font` at `size` with user scale (mx/dx, my/dy).
int TextPixelWidth(Font font, int size, int mx, int dx, int my, int dy, const std::string& text);
// Height in pixels of a line: 8 * size for the 8 x 8 font; for the stroked font the top
// of its line to the baseline, so that bottom-justified text stands on its baseline.
int TextPixelHeight(Font font, int size, int mx, int dx, int my, int dy);
// Draws `text` with its top-left corner at (x, y), calling plot(x, y) for each pixel.
// Pixels may be plotted more than once and may lie off the screen; plot clips.
void RenderText(Font font, int size, int mx, int dx, int my, int dy, int x, int y,
                const std::string& text, const std::function<void(int, int)>& plot);

// A one-pixel line by plain Bresenham, both end points included; `plot(x, y)` for each
// pixel. A template, so that the frame's own lines pay no call per pixel.
template <class Plot>
void PlotLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  const int64_t width = x2 > x1 ? int64_t(x2) - x1 : int64_t(x1) - x2;
  const int64_t height = -(y2 > y1 ? int64_t(y2) - y1 : int64_t(y1) - y2);
  int64_t error = width + height;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int64_t twice = 2 * error;
    if (twice >= height) {
      error += height;
      x1 += step_x;
    }
    if (twice <= width) {
      error += width;
      y1 += step_y;
    }
  }
}

}  // namespace platform::text
