#include "ctl/Registration.h"

#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Image.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/StandardClasses.h"

namespace ctl {
namespace {

constexpr ui::TIdentName kViewStyle[] = {{0, "vsGraph"}, {1, "vsLabels"}};

// How the setters refresh the control, for the property reference ("compared first": assigning
// the value already held does nothing; "drawn at once": before the setter returns).
constexpr char kRepaint[] = "compared first; repaint requested";
constexpr char kSameRepaint[] = "compared first (same object); repaint requested";
constexpr char kLayoutRepaint[] = "compared first; layout recomputed; repaint requested";
constexpr char kDraw[] = "not compared; drawn at once";

// The published list: the control's own properties in declaration order, with the inherited
// ones published again at their places. None declares a default, so numbers, colours,
// enumerations and Booleans are always stored.
void RegisterVantrel() {
  using V = TVantrel;
  ui::TClassBuilder<V>("TVantrel", "TGraphicControl")
      .String("AfterString", &V::AfterString, &V::SetAfterString)
      .Refresh(kRepaint)
      .Integer("BetweenSpace", &V::BetweenSpace, &V::SetBetweenSpace)
      .Refresh("0 refused; compared first; layout recomputed; drawn at once")
      .Enumeration("Bevel", ui::kPanelBevelNames, &V::Bevel, &V::SetBevel)
      .Refresh(kLayoutRepaint)
      .Color("ColorBg", &V::ColorBg, &V::SetColorBg)
      .Refresh(kRepaint)
      .Color("ColorFg", &V::ColorFg, &V::SetColorFg)
      .Refresh(kRepaint)
      .Color("ColorText", &V::ColorText, &V::SetColorText)
      .Refresh(kDraw)
      .String("DescString", &V::DescString, &V::SetDescString)
      .Refresh("not compared; repaint requested only in the labels view")
      .Boolean("DispUpper", &V::DispUpper, &V::SetDispUpper)
      .Refresh(kRepaint)
      .Boolean("DispAfter", &V::DispAfter, &V::SetDispAfter)
      .Refresh(kRepaint)
      .Integer("Divisor", &V::Divisor, &V::SetDivisor)
      .Refresh(kRepaint)
      .Component<ui::TImage>("Image", &V::Image, &V::SetImage)
      .Refresh(kSameRepaint)
      // The pen's attributes are stored where they differ from a new pen's.
      .SubObject("LinePen", "TPen", [](V& v) -> ui::TPen& { return *v.LinePen(); })
      .Refresh("attributes copied into the graph's own pen; drawn at once")
      .Integer("LinePos", &V::LinePos, &V::SetLinePos)
      .Refresh(kDraw)
      .Publish("ParentShowHint")
      .Publish("PopupMenu")
      .Publish("ShowHint")
      .Boolean("ShowLine", &V::ShowLine, &V::SetShowLine)
      .Refresh(kDraw)
      .Component<TTileImage>("TileImage", &V::TileImage, &V::SetTileImage)
      .Refresh(kSameRepaint)
      .Integer("ValueMax", &V::ValueMax, &V::SetValueMax)
      .Refresh(kLayoutRepaint)
      .Integer("ValueMin", &V::ValueMin, &V::SetValueMin)
      .Refresh(kLayoutRepaint)
      .Enumeration("ViewStyle", kViewStyle, &V::ViewStyle, &V::SetViewStyle)
      .Refresh(kRepaint)
      .Publish("Visible")
      .Publish(ui::kDragMouseEvents)
      .Publish("OnStartDrag");
}

// The paint box's published list (PopupMenu among it), then the picture and the mode. Picture
// is stored as its data block whenever it holds a graphic; TileImage always.
void RegisterTileImage() {
  using T = TTileImage;
  ui::TClassBuilder<T>("TTileImage", "TPaintBox")
      .SubObject("Picture", "TPicture", [](T& t) -> ui::TPicture& { return *t.Picture(); })
      .Refresh(
          "copied into the control's own picture; repaint requested, also when nothing changed")
      .Boolean("TileImage", &T::TileImage, &T::SetTileImage)
      .Refresh(kRepaint);
}

}  // namespace

void RegisterControls() {
  RegisterVantrel();
  RegisterTileImage();
}

}  // namespace ctl
