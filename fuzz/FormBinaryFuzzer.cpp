// Fuzz target: the binary form stream reader, and writing back what it accepted.
#include <cstddef>
#include <cstdint>
#include <span>

#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ui::TObjectNode root = ui::ReadBinaryForm(std::span<const std::uint8_t>(data, size));
    (void)ui::WriteBinaryForm(root);
    (void)ui::WriteTextForm(root);
  } catch (const rtl::Exception&) {
    // Refusals are the expected outcome for most inputs.
  }
  return 0;
}
