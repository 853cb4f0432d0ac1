// viq-make-icon FILE...: writes the configuration program's icon, 48 x 48 pixels drawn by
// the program's own toolkit on the headless screen: a dark blue panel, as the program's
// whole screen is, holding a raised button labelled "VIQ". Each FILE is written in the
// form its name ends in: ".png" for the desktop entry of Linux, ".ico" for the resources
// of the Windows programs (one 32-bit image with its mask, as every Windows since XP
// reads an icon).
#include <cstdint>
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
    std::cerr << "usage: viq-make-icon FILE...\n";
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
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string why = path.ends_with(".ico")
                                ? WriteIcon(path)
                                : platform::screenshot::WriteArea(path, 0, 0, kSize_px, kSize_px);
    if (!why.empty()) {  // the icon is this tool's whole work
      std::cerr << "viq-make-icon: " << platform::screenshot::FailureLine(path, why) << "\n";
      return 1;
    }
  }
  return 0;
}
