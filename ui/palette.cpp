#include "ui/palette.h"

#include <array>

#include "platform/machine/graphics.h"

namespace ui {

const ColourIntensity kColours[16] = {
    {0, 0, 0},    {63, 63, 63}, {33, 33, 33}, {9, 27, 0},    // black, white, grey, dark green
    {0, 15, 40},  {37, 0, 0},   {0, 0, 60},   {21, 43, 13},  // dark blue, dark red, blue, green
    {50, 30, 60}, {58, 30, 0},  {25, 25, 25}, {44, 44, 44},  // lilac, orange, dark/light grey
    {63, 45, 63}, {52, 0, 0},   {55, 55, 55}, {60, 60, 0},   // pink, red, pale grey, yellow
};

namespace {

// The palette registers keep their power-on values, so colour i shows colour register
// kRegisterOf[i].
constexpr int kRegisterOf[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

void LoadPalette() {
  std::array<uint8_t, 768> table{};
  for (int colour = 0; colour < 16; ++colour) {
    const int reg = kRegisterOf[colour];
    table[3 * reg] = kColours[colour].red;
    table[3 * reg + 1] = kColours[colour].green;
    table[3 * reg + 2] = kColours[colour].blue;
  }
  platform::graphics::SetColourRegisters(0, 256, table.data());
}

}  // namespace ui
