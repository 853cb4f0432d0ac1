// viq-make-icon [--scale N] FILE...: writes the configuration program's icon, drawn by the
// program's own toolkit on the headless screen: a dark blue panel, as the program's whole
// screen is, holding a raised button labelled "VIQ". Each FILE is written in the form its
// name ends in: ".png" for the desktop entry of Linux and the web page (48 x 48), ".ico"
// for the resources of the Windows programs and the page's favicon: four images, 16, 32,
// 48 and 256 pixels square, each a 32-bit image with its mask, as every Windows since XP
// reads an icon (Explorer, the taskbar and the title bar each take the size they show).
// `--scale N` (1 to 9) makes the PNG files after it N times as large, each pixel an N x N
// square, as the web page's app icons are; `--one-size` makes the .ico files after it hold
// the 48 x 48 image alone (the page's favicon, which is its 48 x 48 PNG).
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

// The icon file of `images`: its directory of them, then each image.
std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
  const uint32_t kCount = static_cast<uint32_t>(images.size());
  std::vector<std::vector<uint8_t>> bitmaps;
  for (const Image& image : images) bitmaps.push_back(Bitmap(image));
  std::vector<uint8_t> bytes;
  PutLittleEndian(bytes, 0, 2);  // reserved
  PutLittleEndian(bytes, 1, 2);  // an icon
  PutLittleEndian(bytes, kCount, 2);
  uint32_t offset = 6 + 16 * kCount;
  for (size_t i = 0; i < kCount; ++i) {
    const uint8_t side = static_cast<uint8_t>(images[i].size_px % 256);  // 0 is 256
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
// `one_size`: the 48 x 48 image alone (the web page's favicon, the same as its PNG).
std::string WriteIcon(const std::string& path, bool one_size) {
  // Each image drawn anew: an enlarged PNG before may have drawn over the smaller ones.
  std::vector<Image> images;
  for (const Image& image : kImages) {
    if (one_size && image.size_px != kSize_px) continue;
    Draw(image.size_px / image.scale, image.x);
    images.push_back(image);
  }
  const std::vector<uint8_t> bytes = IconFile(images);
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
    std::cerr << "usage: viq-make-icon [--scale N] [--one-size] FILE...\n";
    return 2;
  }
  if (!gfx::RegisterBuiltinDriver() || !gfx::DetectVga() || !gfx::EnterMode().empty()) {
    std::cerr << "viq-make-icon: the headless screen cannot be opened\n";
    return 1;
  }
  ui::ResetToolkit();
  ui::LoadPalette();
  Draw(kSize_px, 0);
  int scale = 1;
  bool one_size = false;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    if (path == "--one-size") {
      one_size = true;
      continue;
    }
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
      std::cerr << "viq-make-icon: " << path << ": an .ico holds its own sizes (no --scale)\n";
      return 2;
    }
    const int left = scale == 1 ? 0 : Enlarge(scale);
    const std::string why =
        path.ends_with(".ico")
            ? WriteIcon(path, one_size)
            : platform::screenshot::WriteArea(path, left, 0, kSize_px * scale, kSize_px * scale);
    if (!why.empty()) {  // the icon is this tool's whole work
      std::cerr << "viq-make-icon: " << platform::screenshot::FailureLine(path, why) << "\n";
      return 1;
    }
  }
  return 0;
}
