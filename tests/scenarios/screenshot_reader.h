// Reads the screenshots that the programs write, for checking them pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

struct Picture {
  int width = 0, height = 0;
  int bit_depth = 0;
  bool indexed = false;
  std::vector<uint8_t> pixels;  // colour indices, row by row
  std::vector<std::array<uint8_t, 3>> palette;
  uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

// The PNG at `path`; an empty picture (width 0) when it cannot be read.
Picture ReadScreenshot(const std::string& path);

}  // namespace scenario
