// Fuzz target: loading a binary form stream into the demonstration's form class, with every
// class the program registers. A form that holds all of the program's components then gets a
// tick of the feed and a repaint, so that the loaded values are drawn as the program would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "rtl/Exceptions.h"
#include "ui/streaming/FormReader.h"

namespace {

// The repaint covers the top-left corner only: a form as large as a surface may be would
// otherwise make each such run take seconds without reaching other code.
constexpr int kRepaintSide = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterDemoClasses(), true);
  (void)registered;
  TForm1 form(nullptr);
  try {
    ui::LoadForm(form, std::span<const std::uint8_t>(data, size));
    if (form.Vantrel1 != nullptr && form.Vantrel2 != nullptr && form.Vantrel3 != nullptr &&
        form.TileImage1 != nullptr && form.Timer1 != nullptr) {
      form.Timer1Timer(nullptr);
      form.PaintArea(ui::TRect{0, 0, std::min(form.ClientWidth(), kRepaintSide),
                               std::min(form.ClientHeight(), kRepaintSide)});
    }
  } catch (const rtl::Exception&) {
  }
  return 0;
}
