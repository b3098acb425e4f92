#include "ctl/Registration.h"

#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Image.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/StandardClasses.h"

namespace ctl {
namespace {

constexpr ui::TIdentName kViewStyle[] = {{0, "vsGraph"}, {1, "vsLabels"}};

// The published list: the control's own properties in declaration order, with the inherited
// ones published again at their places. None declares a default, so numbers, colours,
// enumerations and Booleans are always stored.
void RegisterVantrel() {
  using V = TVantrel;
  ui::TClassBuilder<V>("TVantrel", "TGraphicControl")
      .String("AfterString", &V::AfterString, &V::SetAfterString)
      .Integer("BetweenSpace", &V::BetweenSpace, &V::SetBetweenSpace)
      .Enumeration("Bevel", ui::kPanelBevelNames, &V::Bevel, &V::SetBevel)
      .Color("ColorBg", &V::ColorBg, &V::SetColorBg)
      .Color("ColorFg", &V::ColorFg, &V::SetColorFg)
      .Color("ColorText", &V::ColorText, &V::SetColorText)
      .String("DescString", &V::DescString, &V::SetDescString)
      .Boolean("DispUpper", &V::DispUpper, &V::SetDispUpper)
      .Boolean("DispAfter", &V::DispAfter, &V::SetDispAfter)
      .Integer("Divisor", &V::Divisor, &V::SetDivisor)
      .Component<ui::TImage>("Image", &V::Image, &V::SetImage)
      // The pen's attributes are stored where they differ from a new pen's.
      .SubObject("LinePen", "TPen", [](V& v) -> ui::TPen& { return *v.LinePen(); })
      .Integer("LinePos", &V::LinePos, &V::SetLinePos)
      .Publish("ParentShowHint")
      .Publish("ShowHint")
      .Boolean("ShowLine", &V::ShowLine, &V::SetShowLine)
      .Component<TTileImage>("TileImage", &V::TileImage, &V::SetTileImage)
      .Integer("ValueMax", &V::ValueMax, &V::SetValueMax)
      .Integer("ValueMin", &V::ValueMin, &V::SetValueMin)
      .Enumeration("ViewStyle", kViewStyle, &V::ViewStyle, &V::SetViewStyle)
      .Publish("Visible")
      .Publish(ui::kDragMouseEvents)
      .Publish("OnStartDrag");
}

// The paint box's published list, then the picture and the mode. Picture is stored as its
// data block whenever it holds a graphic; TileImage always.
void RegisterTileImage() {
  using T = TTileImage;
  ui::TClassBuilder<T>("TTileImage", "TPaintBox")
      .Component<ui::TComponent>("PopupMenu", &T::PopupMenu, &T::SetPopupMenu)
      .SubObject("Picture", "TPicture", [](T& t) -> ui::TPicture& { return *t.Picture(); })
      .Boolean("TileImage", &T::TileImage, &T::SetTileImage);
}

}  // namespace

void RegisterControls() {
  RegisterVantrel();
  RegisterTileImage();
}

}  // namespace ctl
