// PNG snapshots: the file holds the surface's pixels, and failures name the path.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Png.h"

namespace {

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("vantrel_png_" + std::to_string(::getpid()) + "_" + name);
}

// Reads a PNG back with libpng's simple interface, as 0x00RRGGBB pixels.
std::vector<std::uint32_t> ReadBack(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 |
                  static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
  return out;
}

TEST(Png, WritesTheBitmapsPixels) {
  ui::TBitmap b;
  ui::TSurface s(3, 2);
  const std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF,
                                          0x123456, 0xFFFFFF, 0x000000};
  for (int i = 0; i < 6; ++i) s.Row(i / 3)[i % 3] = pixels[static_cast<std::size_t>(i)];
  b.SetPixels(s);
  const std::string path = TempPath("pixels.png").string();
  ui::SavePng(b, path);
  int w = 0, h = 0;
  EXPECT_EQ(ReadBack(path, w, h), pixels);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  std::filesystem::remove(path);
}

TEST(Png, FailuresNameThePath) {
  const std::string path = "/nonexistent-folder/x/out.png";
  try {
    ui::SavePng(ui::TSurface(2, 2), path);
    FAIL() << "no exception";
  } catch (const rtl::EInOutError& e) {
    EXPECT_NE(e.Message().find("Cannot create PNG file '" + path + "'"), std::string::npos)
        << e.Message();
  }
  EXPECT_THROW(ui::SavePng(ui::TSurface(), TempPath("empty.png").string()), rtl::EInvalidGraphic);
}

TEST(Png, WriteErrorsOfLibpngBecomeExceptions) {
  // /dev/full accepts the open and fails every write: the error travels through libpng's
  // error callback and comes out as an exception, not a crash.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Noise does not compress, so libpng's own writes fail (not only the final flush).
  ui::TSurface noise(256, 256);
  std::uint32_t state = 1;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) noise.Row(y)[x] = (state = state * 1664525u + 1013904223u) >> 8;
  try {
    ui::SavePng(noise, "/dev/full");
    FAIL() << "no exception";
  } catch (const rtl::EInOutError& e) {
    EXPECT_NE(e.Message().find("Cannot write PNG file '/dev/full'"), std::string::npos)
        << e.Message();
  }
}

}  // namespace
