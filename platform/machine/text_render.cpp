// Text in the two fonts of the graphics service: the 8 x 8 bitmap font blown up by
// whole pixels, and the small stroked font drawn as lines between its scaled points.
#include "platform/machine/text_render.h"

#include <cstdint>
#include <cstdlib>

#include "platform/machine/fonts.h"

namespace platform::text {
namespace {

constexpr int kCell = 8;  // the 8 x 8 font's cell, in pixels at size 1

int AtLeastOne(int value) {
  return value < 1 ? 1 : value;
}

// One axis of the stroked font's scale: design units to pixels, rounded to the nearest
// pixel. Every point is scaled from the start of the text, so rounding never adds up
// along a line.
struct StrokeScale {
  int64_t numerator, denominator;
  StrokeScale(int size, int mult, int div)
      : numerator(int64_t(AtLeastOne(size)) * kStrokePixels * AtLeastOne(mult)),
        denominator(int64_t(kStrokeUnits) * AtLeastOne(div)) {}
  int Pixels(int64_t units) const {
    const int64_t scaled = units * numerator;
    const int64_t half = denominator / 2;
    // Round half away from zero, so that the scale is symmetric around 0.
    return int(scaled >= 0 ? (scaled + half) / denominator : -((-scaled + half) / denominator));
  }
};

int64_t StrokeAdvance(const std::string& text) {
  int64_t units = 0;
  for (unsigned char code : text) units += fonts::StrokeGlyphFor(code).advance;
  return units;
}

void RenderBitmap(int size, int x, int y, const std::string& text,
                  const std::function<void(int, int)>& plot) {
  size = AtLeastOne(size);
  int left = x;
  for (unsigned char code : text) {
    const uint8_t* rows = fonts::Glyph8x8(code);
    for (int row = 0; row < kCell; ++row)
      for (int column = 0; column < kCell; ++column) {
        if (!(rows[row] & (0x80 >> column))) continue;
        for (int dy = 0; dy < size; ++dy)
          for (int dx = 0; dx < size; ++dx) plot(left + column * size + dx, y + row * size + dy);
      }
    left += kCell * size;
  }
}

void RenderStroked(int size, int mx, int dx, int my, int dy, int x, int y, const std::string& text,
                   const std::function<void(int, int)>& plot) {
  const StrokeScale across(size, mx, dx), down(size, my, dy);
  int64_t pen_units = 0;
  for (unsigned char code : text) {
    const fonts::StrokeGlyph& glyph = fonts::StrokeGlyphFor(code);
    int last_x = 0, last_y = 0;
    for (int k = 0; k < glyph.count; ++k) {
      const fonts::StrokePoint& point = glyph.points[k];
      const int px = x + across.Pixels(pen_units + point.x);
      const int py = y + down.Pixels(point.y);
      if (point.pen_down) PlotLine(last_x, last_y, px, py, plot);
      last_x = px;
      last_y = py;
    }
    pen_units += glyph.advance;
  }
}

}  // namespace

int TextPixelWidth(Font font, int size, int mx, int dx, int /*my*/, int /*dy*/,
                   const std::string& text) {
  if (font == Font::Default8x8) return int(text.size()) * kCell * AtLeastOne(size);
  return StrokeScale(size, mx, dx).Pixels(StrokeAdvance(text));
}

int TextPixelHeight(Font font, int size, int /*mx*/, int /*dx*/, int my, int dy) {
  if (font == Font::Default8x8) return kCell * AtLeastOne(size);
  return StrokeScale(size, my, dy).Pixels(fonts::kStrokeBaseline);
}

void RenderText(Font font, int size, int mx, int dx, int my, int dy, int x, int y,
                const std::string& text, const std::function<void(int, int)>& plot) {
  if (font == Font::Default8x8)
    RenderBitmap(size, x, y, text, plot);
  else
    RenderStroked(size, mx, dx, my, dy, x, y, text, plot);
}

}  // namespace platform::text
