// PNG files of images, through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Image.h"

namespace platform {
namespace {

// Closes the stream on each early return below; a null handle is skipped.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool WritePng(const Image& image, const std::string& path) {
  // The row loop indexes pixels without a bounds check, so the count must be exactly width times
  // height. The cast widens the product before it can overflow an int.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so an error jump does not skip its destructor; afterwards only its bytes
  // change.
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  // libpng reports an error by jumping back here with a nonzero value, which releases its
  // structures and fails the call. A null info is tested first and never reaches setjmp.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // A pixel is 0xRRGGBB: 0x123456 is stored as the bytes 12, 34, 56 in hex, and its top byte
      // is dropped.
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The close writes what is still buffered, and may be what fails.
  const bool written = std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
  // release() keeps the deleter from closing the stream a second time. The close comes first in
  // the test, so it runs even when the flush failed.
  return std::fclose(file.release()) == 0 && written;
}

bool ReadPng(const std::string& path, Image* image) {
  if (!image) return false;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Locals changed after setjmp are indeterminate after a longjmp, so the
  // buffers live behind a pointer set before it.
  struct Buffers {
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
  };
  const auto buffers = std::make_unique<Buffers>();
  // The error target for all the reading below. The caller's image is filled only after decoding
  // ends, so a libpng error leaves it unchanged.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Everything becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Images without alpha get an opaque byte, so both kinds take four bytes a pixel, as the buffer
  // size and row pointers assume.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the conversions requested above to the row layout, so they must all be set before it.
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  std::vector<png_byte>& pixels = buffers->pixels;
  std::vector<png_bytep>& rows = buffers->rows;
  pixels.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(static_cast<size_t>(height));
  // The rows point into one block, which must not be resized from here on. At width 5, row 2
  // starts at byte 40.
  for (int y = 0; y < height; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image->width = width;
  image->height = height;
  image->pixels.resize(static_cast<size_t>(width) * height);
  // Alpha is dropped, not blended: the bytes 12, 34, 56, 80 in hex become 0x123456.
  for (size_t i = 0; i < image->pixels.size(); ++i)
    image->pixels[i] =
        (uint32_t{pixels[4 * i]} << 16) | (uint32_t{pixels[4 * i + 1]} << 8) | pixels[4 * i + 2];
  return true;
}

}  // namespace platform
