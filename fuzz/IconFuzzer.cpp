// The icon reader on arbitrary bytes: it must either raise EInvalidGraphic or give an image
// whose pixels match its size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rtl/Exceptions.h"
#include "ui/graphics/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const ui::TIconImage icon = ui::ReadIcon(std::span<const std::uint8_t>(data, size));
    if (icon.Width < 1 || icon.Height < 1 || icon.Width > 256 || icon.Height > 256 ||
        icon.Pixels.size() != static_cast<std::size_t>(icon.Width) * icon.Height)
      std::abort();
  } catch (const rtl::EInvalidGraphic&) {
  }
  return 0;
}
