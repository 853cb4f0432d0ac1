/*
 * Decodes a PNG into a Picture with libpng. The file is loaded whole, and ReadFromMemory then
 * feeds libpng from it, with Source keeping the position between calls. An error in libpng jumps
 * back to the setjmp in ReadScreenshot, which returns an empty picture.
 */
#include "screenshot_reader.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace scenario {

namespace {

struct Source {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  Source* source = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below never runs past the buffer.
  if (source->at + count > source->bytes->size()) png_error(png, "truncated PNG");
  std::copy_n(source->bytes->data() + source->at, count, out);
  source->at += count;
}

}  // namespace

Picture ReadScreenshot(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Picture{};
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  Source source{&bytes};
  Picture picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Picture{};
  }
  png_set_read_fn(png, &source, ReadFromMemory);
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
  // libpng writes straight into `pixels`, so it must keep its size from here on. With width 3, row
  // 2 starts at index 6.
  for (int y = 0; y < picture.height; ++y) rows[y] = &picture.pixels[y * picture.width];
  // Only this format fills rows of `width` bytes, one index per pixel. For others the pixels stay
  // 0, though size and depth are set.
  if (picture.indexed && picture.bit_depth == 8) png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace scenario
