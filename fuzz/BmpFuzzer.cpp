// The BMP reader on arbitrary bytes: it must either raise EInvalidGraphic or give a picture
// that the writer and the reader reproduce exactly.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::TSurface pixels;
  try {
    pixels = ui::DecodeBmp(std::span<const std::uint8_t>(data, size));
  } catch (const rtl::EInvalidGraphic&) {
    return 0;
  }
  const ui::TSurface again = ui::DecodeBmp(ui::EncodeBmp(pixels));
  if (again.Width() != pixels.Width() || again.Height() != pixels.Height()) std::abort();
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x)
      if (again.Pixel(x, y) != pixels.Pixel(x, y)) std::abort();
  return 0;
}
