// The VGA graphics service: a 640 x 480 frame of colour indices 0-15, the palette and
// colour registers, and the drawing operations that the toolkit relies on.
//
// Coordinates are signed; everything is clipped to the screen. Rectangles are inclusive.
// The resting state (after Reset and after entering the mode) is: drawing colour 15,
// solid fill in colour 15, justification left/top, the 8 x 8 font at size 1, user
// character scale 1/1 in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::graphics {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

enum class Horizontal { Left, Centre, Right };
enum class Vertical { Bottom, Centre, Top };
enum class Font { Default8x8, SmallStroked };

// --- Start-up (the three refusals of the configuration program map onto these) ---
bool RegisterBuiltinDriver();  // false: the backend cannot be initialised
// After a failed RegisterBuiltinDriver: why, in words for people, where the backend
// knows more than "no display"; else "".
std::string RegisterProblem();
bool DetectVga();         // false: no display able to show 640 x 480
std::string EnterMode();  // "" on success, else the backend's error text
// Whether the screen is open: EnterMode has succeeded since the last Reset.
bool ScreenOpen();
// Clears the frame, the drawing state and the registers to their power-on values (as
// EnterMode does, and platform::Reset with the rest of the platform).
void Reset();

// --- Drawing state ---
void SetColour(uint8_t colour);
uint8_t GetColour();
void SetFillSolid(uint8_t colour);  // the solid pattern in `colour`
uint8_t GetFillColour();
void SetTextJustify(Horizontal horizontal, Vertical vertical);
Horizontal GetHorizontalJustify();
Vertical GetVerticalJustify();
void SetTextStyle(Font font, int size);  // direction is always horizontal
Font GetFont();
int GetTextSize();
void SetUserCharSize(int mult_x, int div_x, int mult_y, int div_y);

// --- Drawing ---
// Fills the rectangle between two opposite corners in the fill colour; no outline.
void Bar(int x1, int y1, int x2, int y2);
// A one-pixel line in the drawing colour, both end points included.
void Line(int x1, int y1, int x2, int y2);
// Text in the current font and drawing colour, placed by the current justification.
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
void PutPixel(int x, int y, uint8_t colour);
uint8_t GetPixel(int x, int y);  // 0 outside the screen

// --- Save and restore of rectangles ---
// Bytes needed to save the rectangle: 4 bytes of header (width, height) and one byte for
// each pixel.
size_t ImageSize(int x1, int y1, int x2, int y2);
// Saves the rectangle (clipped to the screen) into `buffer` of ImageSize bytes.
void GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer);
// Puts a saved rectangle back with its top-left corner at (x, y), by plain copy.
void PutImage(int x, int y, const uint8_t* buffer);

// --- Palette (16 palette registers) and colour registers (256 DAC entries, 6-bit) ---
struct Rgb {
  uint8_t r, g, b;
};
void SetPaletteRegister(int index, uint8_t value);
uint8_t GetPaletteRegister(int index);
// The BIOS block load of colour registers: `count` entries of three bytes from `first`.
void SetColourRegisters(int first, int count, const uint8_t* rgb);
Rgb GetColourRegister(int index);
// What colour index `colour` shows on the display, widened to 8 bits (v * 255 / 63).
Rgb DisplayedColour(uint8_t colour);

// --- For backends and screenshots ---
const uint8_t* Frame();      // kWidth * kHeight colour indices, row by row
uint64_t FrameGeneration();  // changes whenever the frame or the palette changes

}  // namespace platform::graphics
