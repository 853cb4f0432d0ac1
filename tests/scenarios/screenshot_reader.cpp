#include "screenshot_reader.h"

#include <png.h>

#include <cstdio>

namespace scenario {

Picture ReadScreenshot(const std::string& path) {
  Picture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return Picture{};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bit_depth = png_get_bit_depth(png, info);
  picture.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
  }
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) rows[y] = &picture.pixels[y * picture.width];
  if (picture.indexed && picture.bit_depth == 8) png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return picture;
}

}  // namespace scenario
