// The 640 x 480 x 16 frame and the drawing operations.
//
// Sections: state | start-up | drawing state | bar, line, pixels | text | images |
// palette and colour registers.
#include "platform/machine/graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/machine/display.h"
#include "platform/machine/fonts.h"
#include "platform/machine/text_render.h"

namespace platform::graphics {

namespace {

// The frame and the drawing state: the service's state, set back by Reset.
struct GraphicsState {
  std::array<uint8_t, kWidth * kHeight> frame{};
  uint64_t generation = 1;  // goes up at every change, across resets too
  uint8_t colour = 15;
  uint8_t fill_colour = 15;
  Horizontal horizontal = Horizontal::Left;
  Vertical vertical = Vertical::Top;
  Font font = Font::Default8x8;
  int size = 1;
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  std::array<uint8_t, 16> palette{};  // set by Reset
  std::array<Rgb, 256> dac{};         // set by Reset
  bool screen_open = false;
};

GraphicsState g;

constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// The adapter's power-on colour registers: the 64 colours of the 16-colour modes
// (two bits per primary), repeated over the upper registers.
Rgb DefaultDac(int index) {
  const int i = index & 63;
  auto level = [i](int high_bit, int low_bit) {
    return static_cast<uint8_t>(((i >> high_bit) & 1) * 42 + ((i >> low_bit) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

inline void Plot(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) g.frame[y * kWidth + x] = colour & 15;
}

void Changed() {
  ++g.generation;
}

// One run of pixels of a row. Kept out of line so that the library's memset does it: the
// compiler's own inlined fill is slow to start, and bars are many short runs.
[[gnu::noinline]] void FillRun(uint8_t* first, uint8_t colour, size_t count) {
  std::memset(first, colour, count);
}

// For each glyph row's bits, the eight frame bytes it covers as one word: 0xFF where
// the bit is set, the leftmost bit the first byte.
const std::array<uint64_t, 256>& RowMasks() {
  static const std::array<uint64_t, 256> masks = [] {
    std::array<uint64_t, 256> made{};
    for (int bits = 0; bits < 256; ++bits) {
      std::array<uint8_t, 8> bytes{};
      for (int column = 0; column < 8; ++column) {
        if (bits & (0x80 >> column)) bytes[column] = 0xFF;
      }
      std::memcpy(&made[bits], bytes.data(), bytes.size());  // in the host's byte order
    }
    return made;
  }();
  return masks;
}

// The 8 x 8 font at size 1, the text of every menu, dialog and editor: each glyph row
// straight into the frame, eight pixels at once, clipped only where a cell leaves the
// screen.
void DrawCells(int left, int top, const std::string& text, uint8_t colour) {
  const std::array<uint64_t, 256>& masks = RowMasks();
  const uint64_t colours = 0x0101010101010101ULL * colour;
  for (size_t i = 0; i < text.size(); ++i) {
    const int x = left + 8 * static_cast<int>(i);
    const uint8_t* glyph = fonts::Glyph8x8(static_cast<uint8_t>(text[i]));
    const bool whole = x >= 0 && x + 7 < kWidth && top >= 0 && top + 7 < kHeight;
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      if (whole) {
        uint8_t* line = &g.frame[(top + row) * kWidth + x];
        uint64_t cells = 0;
        std::memcpy(&cells, line, sizeof cells);
        const uint64_t mask = masks[bits];
        cells = (cells & ~mask) | (colours & mask);
        std::memcpy(line, &cells, sizeof cells);
        continue;
      }
      for (int column = 0; column < 8; ++column) {
        if (bits & (0x80 >> column)) Plot(x + column, top + row, colour);
      }
    }
  }
}

}  // namespace

// --- Start-up ---

bool RegisterBuiltinDriver() {
  return backend::Current().Register();
}
std::string RegisterProblem() {
  return backend::Current().RegisterProblem();
}
bool DetectVga() {
  return backend::Current().DisplayIsVga();
}
std::string EnterMode() {
  std::string error = display::OpenScreen();
  if (error.empty()) {
    Reset();
    g.screen_open = true;
  }
  return error;
}
bool ScreenOpen() {
  return g.screen_open;
}

void Reset() {
  g.frame.fill(0);
  g.colour = 15;
  g.fill_colour = 15;
  g.horizontal = Horizontal::Left;
  g.vertical = Vertical::Top;
  g.font = Font::Default8x8;
  g.size = 1;
  g.mult_x = g.div_x = g.mult_y = g.div_y = 1;
  g.palette = kDefaultPalette;
  for (int i = 0; i < 256; ++i) g.dac[i] = DefaultDac(i);
  g.screen_open = false;
  Changed();
}

// --- Drawing state ---

void SetColour(uint8_t colour) {
  g.colour = colour & 15;
}
uint8_t GetColour() {
  return g.colour;
}
void SetFillSolid(uint8_t colour) {
  g.fill_colour = colour & 15;
}
uint8_t GetFillColour() {
  return g.fill_colour;
}
void SetTextJustify(Horizontal horizontal, Vertical vertical) {
  g.horizontal = horizontal;
  g.vertical = vertical;
}
Horizontal GetHorizontalJustify() {
  return g.horizontal;
}
Vertical GetVerticalJustify() {
  return g.vertical;
}
void SetTextStyle(Font font, int size) {
  g.font = font;
  g.size = std::max(1, size);
}
Font GetFont() {
  return g.font;
}
int GetTextSize() {
  return g.size;
}
void SetUserCharSize(int mult_x, int div_x, int mult_y, int div_y) {
  g.mult_x = std::max(1, mult_x);
  g.div_x = std::max(1, div_x);
  g.mult_y = std::max(1, mult_y);
  g.div_y = std::max(1, div_y);
}

// --- Bar, line, pixels ---

void Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(0, std::min(x1, x2)), right = std::min(kWidth - 1, std::max(x1, x2));
  const int top = std::max(0, std::min(y1, y2)), bottom = std::min(kHeight - 1, std::max(y1, y2));
  if (left > right || top > bottom) return;
  const uint8_t colour = g.fill_colour;
  if (left == 0 && right == kWidth - 1) {  // whole rows lie one after another
    std::memset(&g.frame[top * kWidth], colour, static_cast<size_t>(bottom - top + 1) * kWidth);
  } else {
    for (int y = top; y <= bottom; ++y)
      FillRun(&g.frame[y * kWidth + left], colour, right - left + 1);
  }
  Changed();
}

void Line(int x1, int y1, int x2, int y2) {
  // Nearly every line of the toolkit's frames and bevels is horizontal or vertical: those
  // are one clipped run, the rest goes pixel by pixel.
  if (y1 == y2) {
    const int left = std::max(0, std::min(x1, x2)), right = std::min(kWidth - 1, std::max(x1, x2));
    if (y1 >= 0 && y1 < kHeight && left <= right) {
      std::memset(&g.frame[y1 * kWidth + left], g.colour, right - left + 1);
    }
  } else if (x1 == x2) {
    const int top = std::max(0, std::min(y1, y2)), bottom = std::min(kHeight - 1, std::max(y1, y2));
    if (x1 >= 0 && x1 < kWidth) {
      const uint8_t colour = g.colour;
      uint8_t* pixel = &g.frame[top * kWidth + x1];
      for (int y = top; y <= bottom; ++y, pixel += kWidth) *pixel = colour;
    }
  } else {
    const uint8_t colour = g.colour;
    text::PlotLine(x1, y1, x2, y2, [colour](int x, int y) { Plot(x, y, colour); });
  }
  Changed();
}

void PutPixel(int x, int y, uint8_t colour) {
  Plot(x, y, colour);
  Changed();
}

uint8_t GetPixel(int x, int y) {
  return OnScreen(x, y) ? g.frame[y * kWidth + x] : 0;
}

// --- Text ---

int TextWidth(const std::string& text) {
  return text::TextPixelWidth(g.font, g.size, g.mult_x, g.div_x, g.mult_y, g.div_y, text);
}

int TextHeight(const std::string&) {
  return text::TextPixelHeight(g.font, g.size, g.mult_x, g.div_x, g.mult_y, g.div_y);
}

void OutTextXY(int x, int y, const std::string& text) {
  const int width = TextWidth(text), height = TextHeight(text);
  int left = x, top = y;
  if (g.horizontal == Horizontal::Centre) left = x - width / 2;
  if (g.horizontal == Horizontal::Right) left = x - width;
  if (g.vertical == Vertical::Centre) top = y - height / 2;
  if (g.vertical == Vertical::Bottom) top = y - height;
  const uint8_t colour = g.colour;
  if (g.font == Font::Default8x8 && g.size == 1) {
    DrawCells(left, top, text, colour);
  } else {
    text::RenderText(g.font, g.size, g.mult_x, g.div_x, g.mult_y, g.div_y, left, top, text,
                     [colour](int px, int py) { Plot(px, py, colour); });
  }
  Changed();
}

// --- Images: a 4-byte header (width, height), then one byte a pixel, row by row ---

size_t ImageSize(int x1, int y1, int x2, int y2) {
  const size_t width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  return 4 + width * height;
}

void GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  buffer[0] = width & 0xFF;
  buffer[1] = width >> 8;
  buffer[2] = height & 0xFF;
  buffer[3] = height >> 8;
  if (left == 0 && width == kWidth && top >= 0 && top + height <= kHeight) {
    std::memcpy(buffer + 4, &g.frame[top * kWidth], static_cast<size_t>(width) * height);
    return;  // whole rows lie one after another
  }
  // Pixels off the screen are saved as 0; the rest row by row as they stand.
  const int from = std::max(0, left), to = std::min(kWidth - 1, left + width - 1);
  uint8_t* out = buffer + 4;
  for (int row = 0; row < height; ++row, out += width) {
    const int y = top + row;
    if (y < 0 || y >= kHeight || from > to) {
      std::memset(out, 0, width);
      continue;
    }
    if (from > left) std::memset(out, 0, from - left);
    std::memcpy(out + (from - left), &g.frame[y * kWidth + from], to - from + 1);
    if (to < left + width - 1) std::memset(out + (to - left + 1), 0, left + width - 1 - to);
  }
}

void PutImage(int x, int y, const uint8_t* buffer) {
  const int width = buffer[0] | (buffer[1] << 8), height = buffer[2] | (buffer[3] << 8);
  if (x == 0 && width == kWidth && y >= 0 && y + height <= kHeight) {
    std::memcpy(&g.frame[y * kWidth], buffer + 4, static_cast<size_t>(width) * height);
    Changed();
    return;
  }
  const int from = std::max(0, x), to = std::min(kWidth - 1, x + width - 1);
  const uint8_t* in = buffer + 4;
  for (int row = 0; row < height; ++row, in += width) {
    const int line = y + row;
    if (line < 0 || line >= kHeight || from > to) continue;
    std::memcpy(&g.frame[line * kWidth + from], in + (from - x), to - from + 1);
  }
  Changed();
}

// --- Palette and colour registers ---

void SetPaletteRegister(int index, uint8_t value) {
  g.palette[index & 15] = value & 63;
  Changed();
}

uint8_t GetPaletteRegister(int index) {
  return g.palette[index & 15];
}

void SetColourRegisters(int first, int count, const uint8_t* rgb) {
  for (int i = 0; i < count && first + i < 256; ++i) {
    g.dac[first + i] = {static_cast<uint8_t>(rgb[3 * i] & 63),
                        static_cast<uint8_t>(rgb[3 * i + 1] & 63),
                        static_cast<uint8_t>(rgb[3 * i + 2] & 63)};
  }
  Changed();
}

Rgb GetColourRegister(int index) {
  return g.dac[index & 255];
}

Rgb DisplayedColour(uint8_t colour) {
  const Rgb six = g.dac[g.palette[colour & 15]];
  auto widen = [](uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
  return {widen(six.r), widen(six.g), widen(six.b)};
}

const uint8_t* Frame() {
  return g.frame.data();
}
uint64_t FrameGeneration() {
  return g.generation;
}

}  // namespace platform::graphics
