// viq-make-icon [--scale N] FILE...: writes the configuration program's icon, 48 x 48
// pixels drawn by the program's own toolkit on the headless screen: a dark blue panel, as
// the program's whole screen is, holding a raised button labelled "VIQ". Each FILE is
// written in the form its name ends in: ".png" for the desktop entry of Linux and the web
// page, ".ico" for the resources of the Windows programs and the page's favicon (one
// 32-bit image with its mask, as every Windows since XP reads an icon). `--scale N` (1 to
// 9) makes the PNG files after it N times as large, each pixel an N x N square, as the
// web page's app icons are.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/machine/graphics.h"
#include "platform/machine/screenshot.h"
#include "ui/button.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/toolkit_state.h"

namespace {

namespace gfx = platform::graphics;

constexpr int kSize_px = 48;
constexpr int kLargestScale = 9;  // 48 + 9 x 48 columns still fit beside the icon

// The icon N times as large, right of the icon itself (x from 48): its left column.
int Enlarge(int scale) {
  const int left = kSize_px;
  for (int y = 0; y < kSize_px * scale; ++y) {
    for (int x = 0; x < kSize_px * scale; ++x) {
      gfx::PutPixel(left + x, y, gfx::GetPixel(x / scale, y / scale));
    }
  }
  return left;
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The icon file: its directory of one image, then the image as a device-independent
// bitmap of twice the height (the colours, rows from the bottom, then the mask, all
// opaque).
std::vector<uint8_t> IconFile() {
  constexpr uint32_t kHeader = 40;
  constexpr uint32_t kColours = kSize_px * kSize_px * 4;
  constexpr uint32_t kMaskRow = (kSize_px + 31) / 32 * 4;
  constexpr uint32_t kImage = kHeader + kColours + kMaskRow * kSize_px;
  std::vector<uint8_t> bytes;
  PutLittleEndian(bytes, 0, 2);  // reserved
  PutLittleEndian(bytes, 1, 2);  // an icon
  PutLittleEndian(bytes, 1, 2);  // one image
  bytes.push_back(kSize_px);     // width
  bytes.push_back(kSize_px);     // height
  bytes.push_back(0);            // no palette
  bytes.push_back(0);
  PutLittleEndian(bytes, 1, 2);   // planes
  PutLittleEndian(bytes, 32, 2);  // bits a pixel
  PutLittleEndian(bytes, kImage, 4);
  PutLittleEndian(bytes, 6 + 16, 4);  // where the image starts
  PutLittleEndian(bytes, kHeader, 4);
  PutLittleEndian(bytes, kSize_px, 4);
  PutLittleEndian(bytes, 2 * kSize_px, 4);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 32, 2);
  PutLittleEndian(bytes, 0, 4);  // not compressed
  PutLittleEndian(bytes, kColours + kMaskRow * kSize_px, 4);
  PutLittleEndian(bytes, 0, 4 * 4);  // resolution and palette: none
  const uint8_t* frame = gfx::Frame();
  for (int row = kSize_px - 1; row >= 0; --row) {
    for (int x = 0; x < kSize_px; ++x) {
      const gfx::Rgb shown = gfx::DisplayedColour(frame[row * gfx::kWidth + x]);
      bytes.insert(bytes.end(), {shown.b, shown.g, shown.r, 0xFF});
    }
  }
  bytes.insert(bytes.end(), kMaskRow * kSize_px, 0);
  return bytes;
}

// What kept the icon file from being written, in words; empty when it was written.
std::string WriteIcon(const std::string& path) {
  const std::vector<uint8_t> bytes = IconFile();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot create the file";
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? "" : "cannot write the file";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: viq-make-icon [--scale N] FILE...\n";
    return 2;
  }
  if (!gfx::RegisterBuiltinDriver() || !gfx::DetectVga() || !gfx::EnterMode().empty()) {
    std::cerr << "viq-make-icon: the headless screen cannot be opened\n";
    return 1;
  }
  ui::ResetToolkit();
  ui::LoadPalette();
  ui::Panel(0, 0, kSize_px - 1, kSize_px - 1, 4);
  ui::Button(7, 12, kSize_px - 8, kSize_px - 13, "VIQ", 11, 0);
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    if (path == "--scale") {
      scale = i + 1 < argc ? std::atoi(argv[++i]) : 0;
      if (scale < 1 || scale > kLargestScale) {
        std::cerr << "viq-make-icon: --scale takes a whole number from 1 to " << kLargestScale
                  << "\n";
        return 2;
      }
      continue;
    }
    if (path.ends_with(".ico") && scale != 1) {
      std::cerr << "viq-make-icon: " << path << ": an .ico is written at 48 x 48 only\n";
      return 2;
    }
    const int left = scale == 1 ? 0 : Enlarge(scale);
    const std::string why =
        path.ends_with(".ico")
            ? WriteIcon(path)
            : platform::screenshot::WriteArea(path, left, 0, kSize_px * scale, kSize_px * scale);
    if (!why.empty()) {  // the icon is this tool's whole work
      std::cerr << "viq-make-icon: " << platform::screenshot::FailureLine(path, why) << "\n";
      return 1;
    }
  }
  return 0;
}
