#include "ui/graphics/Picture.h"

#include <string>
#include <utility>

#include "rtl/Exceptions.h"

namespace ui {

TPicture::TPicture() = default;

TPicture::~TPicture() {
  // The graphic must not call back into a picture that is going away.
  if (graphic_) graphic_->OnChange = nullptr;
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  if (graphic_) graphic_->OnChange = nullptr;
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  // The copy is made before anything changes, so that a failing copy leaves the picture as it
  // was. Setting the held graphic itself copies it as well.
  Adopt(graphic != nullptr ? graphic->Clone() : nullptr);
}

void TPicture::Assign(const TPersistent* src) {
  if (src == nullptr) {
    SetGraphic(nullptr);
  } else if (const auto* picture = dynamic_cast<const TPicture*>(src)) {
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(src)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(src);
  }
}

void TPicture::AssignTo(TPersistent* dest) const {
  // A graphic can take a picture's graphic of its own kind.
  if (auto* graphic = dynamic_cast<TGraphic*>(dest); graphic != nullptr && graphic_) {
    graphic->Assign(graphic_.get());
    return;
  }
  TPersistent::AssignTo(dest);
}

void TPicture::ReadData(std::span<const std::uint8_t> block) {
  if (block.empty()) throw rtl::EInvalidGraphic("Picture data is empty");
  const std::size_t length = block[0];
  if (block.size() < 1 + length)
    throw rtl::EInvalidGraphic("Picture data ends inside the graphic's class name");
  const std::string name(reinterpret_cast<const char*>(block.data()) + 1, length);
  if (name.empty()) {
    if (block.size() != 1)
      throw rtl::EInvalidGraphic("Picture data without a graphic holds further bytes");
    Adopt(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> graphic = CreateGraphic(name);
  if (graphic == nullptr)
    throw rtl::EInvalidGraphic("Picture data names the unknown graphic class '" + name + "'");
  graphic->ReadData(block.subspan(1 + length));
  Adopt(std::move(graphic));
}

std::vector<std::uint8_t> TPicture::WriteData() const {
  if (!graphic_) return {0};
  const std::string_view name = graphic_->ClassName();
  if (name.empty() || name.size() > 255)
    throw rtl::EInvalidGraphic("Graphic class name '" + std::string(name) +
                               "' does not fit picture data");
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  std::vector<std::uint8_t> data = graphic_->WriteData();
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace ui
