// viq-make-icon FILE...: writes the configuration program's icon, drawn by the program's
// own toolkit on the headless screen: a dark blue panel, as the program's whole screen
// is, holding a raised button labelled "VIQ". Each FILE is written in the form its name
// ends in: ".png" for the desktop entry of Linux (48 x 48), ".ico" for the resources of
// the Windows programs: four images, 16, 32, 48 and 256 pixels square, each a 32-bit
// image with its mask, as every Windows since XP reads an icon (Explorer, the taskbar and
// the title bar each take the size they show).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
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

// One image of the icon: its size, where it is drawn on the screen, and by how much the
// drawing is enlarged (the 256-pixel image is a 64-pixel drawing, each pixel 4 x 4:
// the toolkit's 8 x 8 letters stay as sharp as at 48).
struct Image {
  int size_px;
  int x;
  int scale;
};
constexpr Image kImages[] = {{16, 112, 1}, {32, 64, 1}, {48, 0, 1}, {256, 144, 4}};

// The panel and the button for a drawing `size_px` square at (x, 0).
void Draw(int size_px, int x) {
  ui::Panel(x, 0, x + size_px - 1, size_px - 1, 4);
  if (size_px < 24) {  // no room for the label: the raised button alone
    ui::Button(x + 3, 4, x + size_px - 4, size_px - 5, "", 11, 0);
    return;
  }
  const int margin_x = size_px <= 32 ? 0 : size_px * 7 / 48;
  const int margin_y = size_px / 4;
  ui::Button(x + margin_x, margin_y, x + size_px - 1 - margin_x, size_px - 1 - margin_y, "VIQ", 11,
             0);
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An image as a device-independent bitmap of twice the height: the header, the colours
// (rows from the bottom), then the mask, all opaque.
std::vector<uint8_t> Bitmap(const Image& image) {
  const uint32_t size = static_cast<uint32_t>(image.size_px);
  const uint32_t mask_row = (size + 31) / 32 * 4;
  std::vector<uint8_t> bytes;
  PutLittleEndian(bytes, 40, 4);  // the header's size
  PutLittleEndian(bytes, size, 4);
  PutLittleEndian(bytes, 2 * size, 4);
  PutLittleEndian(bytes, 1, 2);   // planes
  PutLittleEndian(bytes, 32, 2);  // bits a pixel
  PutLittleEndian(bytes, 0, 4);   // not compressed
  PutLittleEndian(bytes, size * size * 4 + mask_row * size, 4);
  PutLittleEndian(bytes, 0, 4 * 4);  // resolution and palette: none
  const uint8_t* frame = gfx::Frame();
  for (int row = image.size_px - 1; row >= 0; --row) {
    for (int column = 0; column < image.size_px; ++column) {
      const int x = image.x + column / image.scale;
      const int y = row / image.scale;
      const gfx::Rgb shown = gfx::DisplayedColour(frame[y * gfx::kWidth + x]);
      bytes.insert(bytes.end(), {shown.b, shown.g, shown.r, 0xFF});
    }
  }
  bytes.insert(bytes.end(), mask_row * size, 0);
  return bytes;
}

// The icon file: its directory of the images, then each image.
std::vector<uint8_t> IconFile() {
  constexpr uint32_t kCount = std::size(kImages);
  std::vector<std::vector<uint8_t>> bitmaps;
  for (const Image& image : kImages) bitmaps.push_back(Bitmap(image));
  std::vector<uint8_t> bytes;
  PutLittleEndian(bytes, 0, 2);  // reserved
  PutLittleEndian(bytes, 1, 2);  // an icon
  PutLittleEndian(bytes, kCount, 2);
  uint32_t offset = 6 + 16 * kCount;
  for (size_t i = 0; i < kCount; ++i) {
    const uint8_t side = static_cast<uint8_t>(kImages[i].size_px % 256);  // 0 is 256
    bytes.insert(bytes.end(), {side, side, 0, 0});  // width, height, no palette
    PutLittleEndian(bytes, 1, 2);                   // planes
    PutLittleEndian(bytes, 32, 2);                  // bits a pixel
    PutLittleEndian(bytes, static_cast<uint32_t>(bitmaps[i].size()), 4);
    PutLittleEndian(bytes, offset, 4);  // where the image starts
    offset += static_cast<uint32_t>(bitmaps[i].size());
  }
  for (const std::vector<uint8_t>& bitmap : bitmaps) {
    bytes.insert(bytes.end(), bitmap.begin(), bitmap.end());
  }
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
  for (const Image& image : kImages) Draw(image.size_px / image.scale, image.x);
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
