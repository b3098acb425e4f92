/*
 * Packs a surface's 32-bit pixels into 8-bit RGB rows and has libpng write them to a file. SavePng
 * converts everything before it opens the file, then passes C pointers to WriteImage, where a
 * libpng error comes back as a jump and turns into false plus a text. Exceptions are thrown only
 * after the file is closed.
 */
#include "ui/graphics/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"

namespace ui {

namespace {

struct ErrorText {
  char text[200];
};

// libpng reports errors here and must not return: jump back into WriteImage, whose frame holds
// nothing with a destructor, so the jump skips no C++ clean-up.
extern "C" void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  // Copied and cut to 199 characters, as the message may lie in a stack frame that the jump
  // discards.
  std::snprintf(error->text, sizeof error->text, "%s", message != nullptr ? message : "error");
  png_longjmp(png, 1);
}

// A null handler would make libpng print warnings to stderr.
extern "C" void OnPngWarning(png_structp, png_const_charp) {}

// Only plain C data in this frame (see OnPngError). Returns false with `error` filled in.
bool WriteImage(std::FILE* file, png_bytepp rows, png_uint_32 width, png_uint_32 height,
                ErrorText* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  // Zero on the first pass; OnPngError's jump lands here with 1, the text already filled in. png
  // and info are not changed after this point, so both still hold their values.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void SavePng(const TSurface& pixels, const std::string& path) {
  const int w = pixels.Width(), h = pixels.Height();
  if (w <= 0 || h <= 0)
    throw rtl::EInvalidGraphic("Cannot write an empty picture to PNG file '" + path + "'");
  std::vector<png_byte> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Rows are packed at w * 3 bytes, without the padding a surface's stride may have.
    png_bytep row = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
    rows[static_cast<std::size_t>(y)] = row;
    const std::uint32_t* src = pixels.Row(y);
    for (int x = 0; x < w; ++x) {
      // The cast keeps the low byte: 0x00123456 gives 0x12, 0x34, 0x56.
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    throw rtl::EInOutError("Cannot create PNG file '" + path + "': " + std::strerror(errno));
  ErrorText error{};
  // Cleared so that an older error is not blamed for a failed write.
  errno = 0;
  const bool written = WriteImage(file, rows.data(), static_cast<png_uint_32>(w),
                                  static_cast<png_uint_32>(h), &error);
  // libpng says only "Write Error" when the file refused the bytes: the system says why.
  const int write_errno = std::ferror(file) ? errno : 0;
  const bool flushed = std::fflush(file) == 0;
  // Saved because fclose may overwrite errno.
  const int saved_errno = errno;
  const bool closed = std::fclose(file) == 0;
  // The earliest failure is the one reported.
  if (!written)
    throw rtl::EInOutError("Cannot write PNG file '" + path +
                           "': " + (write_errno != 0 ? std::strerror(write_errno) : error.text));
  if (!flushed || !closed)
    throw rtl::EInOutError("Cannot write PNG file '" + path +
                           "': " + std::strerror(flushed ? errno : saved_errno));
}

void SavePng(const TBitmap& bitmap, const std::string& path) {
  SavePng(*bitmap.Snapshot(), path);
}

}  // namespace ui
