// The picture data reader on arbitrary bytes: it must either raise EInvalidGraphic, leaving the
// picture as it was, or hold a graphic whose written block reads back to the same size.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/graphics/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::TPicture picture;
  try {
    picture.ReadData(std::span<const std::uint8_t>(data, size));
  } catch (const rtl::EInvalidGraphic&) {
    if (picture.Graphic() != nullptr) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> block = picture.WriteData();
  ui::TPicture again;
  again.ReadData(block);
  if (again.Width() != picture.Width() || again.Height() != picture.Height()) std::abort();
  return 0;
}
