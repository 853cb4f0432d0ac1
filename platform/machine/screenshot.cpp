#include "platform/machine/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/machine/graphics.h"

namespace platform::screenshot {

namespace gfx = platform::graphics;

namespace {

// libpng's errors end the writing (a jump back to WriteArea), their words kept for the
// caller instead of being printed.
void KeepError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The words of a failed host call: the C library's, or `fallback` where it gave none.
std::string Why(int error, const std::string& fallback) {
  return error != 0 ? std::strerror(error) : fallback;
}

}  // namespace

std::string Write(const std::string& path) {
  return WriteArea(path, 0, 0, gfx::kWidth, gfx::kHeight);
}

std::string WriteArea(const std::string& path, int x, int y, int width_px, int height_px) {
  if (x < 0 || y < 0 || width_px < 1 || height_px < 1 || x + width_px > gfx::kWidth ||
      y + height_px > gfx::kHeight) {
    return "the area does not lie on the screen";
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot create the file: " + Why(errno, "no reason given");
  std::string png_error;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    const int error = errno;
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    if (!png || !info) return "no memory for the PNG writer";
    return "cannot write the file: " + Why(error, png_error);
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
  // Buffered bytes reach the disk at the flush: a full disk shows there, or at the close.
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (flushed && closed) return "";
  return "cannot write the file: " + Why(flushed ? errno : flush_error, "the close failed");
}

std::string FailureLine(const std::string& path, const std::string& why) {
  return "cannot write the screenshot " + path + ": " + why;
}

}  // namespace platform::screenshot
