// Fuzz target: loading a binary form stream into the demonstration's form class, with every
// class the program registers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "rtl/Exceptions.h"
#include "ui/streaming/FormReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterDemoClasses(), true);
  (void)registered;
  TForm1 form(nullptr);
  try {
    ui::LoadForm(form, std::span<const std::uint8_t>(data, size));
  } catch (const rtl::Exception&) {
  }
  return 0;
}
