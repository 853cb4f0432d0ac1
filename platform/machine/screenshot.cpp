#include "platform/machine/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/machine/graphics.h"

namespace platform::screenshot {

namespace gfx = platform::graphics;

bool Write(const std::string& path) {
  return WriteArea(path, 0, 0, gfx::kWidth, gfx::kHeight);
}

bool WriteArea(const std::string& path, int x, int y, int width_px, int height_px) {
  if (x < 0 || y < 0 || width_px < 1 || height_px < 1 || x + width_px > gfx::kWidth ||
      y + height_px > gfx::kHeight) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width_px, height_px, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const gfx::Rgb shown = gfx::DisplayedColour(static_cast<uint8_t>(i));
    palette[i] = {shown.r, shown.g, shown.b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const uint8_t* frame = gfx::Frame();
  for (int row = y; row < y + height_px; ++row) {
    png_write_row(png, const_cast<png_bytep>(frame + row * gfx::kWidth + x));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace platform::screenshot
