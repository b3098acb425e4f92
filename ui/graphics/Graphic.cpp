/*
 * Wraps a graphic's own file data in a length-prefixed block and unwraps it again, and creates
 * graphics by class name. WriteData puts the byte count before what SaveToData returns; ReadData
 * checks that count and strips it before LoadFromData sees the bytes. The default Clone looks its
 * class up in the same table as CreateGraphic, so a class must be registered under its ClassName
 * before it can be cloned that way.
 */
#include "ui/graphics/Graphic.h"

#include <algorithm>
#include <string>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/graphics/Bitmap.h"

namespace ui {

namespace {

struct GraphicClass {
  std::string name;
  TGraphicFactory factory;
};

// A function-local table, filled on first use: the built-in classes cannot be dropped by the
// linker the way a static registration object in some other file could.
std::vector<GraphicClass>& GraphicClasses() {
  // Built at the first call, so a registration made while other static objects are being
  // initialised still finds a complete table.
  static std::vector<GraphicClass> classes{
      {"TBitmap", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TBitmap>(); }},
  };
  return classes;
}

}  // namespace

void TGraphic::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Changed();
}

void TGraphic::ReadData(std::span<const std::uint8_t> block) {
  if (block.size() < 4)
    throw rtl::EInvalidGraphic("Picture data of " + std::string(ClassName()) +
                               " is truncated: no byte count");
  // Lowest byte first: 05 01 00 00 gives 261. The size check above keeps these four reads inside
  // the block.
  const std::uint32_t count =
      static_cast<std::uint32_t>(block[0]) | static_cast<std::uint32_t>(block[1]) << 8 |
      static_cast<std::uint32_t>(block[2]) << 16 | static_cast<std::uint32_t>(block[3]) << 24;
  const std::size_t rest = block.size() - 4;
  if (count != rest)
    throw rtl::EInvalidGraphic("Picture data of " + std::string(ClassName()) + " announces " +
                               std::to_string(count) + " bytes but holds " + std::to_string(rest));
  LoadFromData(block.subspan(4));
}

std::vector<std::uint8_t> TGraphic::WriteData() const {
  std::vector<std::uint8_t> file = SaveToData();
  // Tested before the cast below, which would silently drop the higher bits.
  if (file.size() > 0xFFFFFFFFu)
    throw rtl::EInvalidGraphic("Graphic data too large for a picture block");
  const auto n = static_cast<std::uint32_t>(file.size());
  std::vector<std::uint8_t> out(4 + file.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(file.begin(), file.end(), out.begin() + 4);
  return out;
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
  std::unique_ptr<TGraphic> copy = CreateGraphic(ClassName());
  if (copy == nullptr)
    throw rtl::EInvalidGraphic("Unknown graphic class '" + std::string(ClassName()) + "'");
  copy->Assign(this);
  return copy;
}

void RegisterGraphicClass(std::string_view class_name, TGraphicFactory factory) {
  // Replacing in place keeps one entry per name. It works for the built-in class too, and the
  // stored spelling stays that of the first registration.
  for (GraphicClass& c : GraphicClasses())
    if (rtl::SameText(c.name, class_name)) {
      c.factory = factory;  // a later registration replaces the earlier one
      return;
    }
  // The name is copied into a string of its own, as the caller's view may not outlive the call.
  GraphicClasses().push_back(GraphicClass{std::string(class_name), factory});
}

std::unique_ptr<TGraphic> CreateGraphic(std::string_view class_name) {
  for (const GraphicClass& c : GraphicClasses())
    if (rtl::SameText(c.name, class_name)) return c.factory();
  return nullptr;
}

}  // namespace ui
