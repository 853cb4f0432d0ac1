/*
 * Encodes the current frame through libpng, row by row from the top, with the frame's bytes going
 * out unchanged as palette indexes.
 */
#include "platform/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/graphics.h"

namespace platform::screenshot {

bool Write(const std::string& path) {
  namespace gfx = platform::graphics;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error in a later call jumps back here, so this one branch frees the structs and
  // closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, gfx::kWidth, gfx::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const gfx::Rgb shown = gfx::DisplayedColour(static_cast<uint8_t>(i));
    palette[i] = {shown.r, shown.g, shown.b};
  }
  // Pixels index these 16 entries, so the frame must hold only 0 to 15.
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const uint8_t* frame = gfx::Frame();
  for (int y = 0; y < gfx::kHeight; ++y) {
    png_write_row(png, const_cast<png_bytep>(frame + y * gfx::kWidth));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(file) == 0;
}

}  // namespace platform::screenshot
