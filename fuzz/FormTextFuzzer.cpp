// Fuzz target: the text form reader; what it accepts must convert to binary and back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ui::TObjectNode root =
        ui::ReadTextForm(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto bin = ui::WriteBinaryForm(root);
    if (!(ui::ReadBinaryForm(bin) == root)) std::abort();  // the binary form lost something
  } catch (const rtl::Exception&) {
  }
  return 0;
}
