/*
 * Describes the graph classes to the form streaming system: the property names, how each is read
 * and set, and its default. Each builder call names a class and its parent, and the calls chained
 * after a property add to that property. RegisterGraphClasses runs both registrations; the
 * TVantrel named as a parent here is registered elsewhere and has to be there first.
 */
#include "monitor/graphs/Registration.h"

#include "ctl/TileImage.h"
#include "monitor/graphs/ScaledVantrel.h"
#include "monitor/graphs/SeriesGraph.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/StandardClasses.h"

namespace mon {
namespace {

// Shared by both graph classes. The numbers are written out and not taken from the enumerators, so
// a change in the order of the enumeration has to be repeated here, and likewise in kStyles.
constexpr ui::TIdentName kUnits[] = {
    {0, "vuNumber"}, {1, "vuBytes"}, {2, "vuKibibytes"}, {3, "vuBytesPerSecond"}};
constexpr ui::TIdentName kStyles[] = {{0, "gsStacked"}, {1, "gsMirrored"}};

// These phrases tell in words what a setter does on a change. They do not make it do so: when a
// setter changes, its phrase has to be changed by hand.
constexpr char kRepaint[] = "compared first; repaint requested";
constexpr char kLayoutRepaint[] = "compared first; layout recomputed; repaint requested";

// TVantrel's published list stays as it is; the scale's properties follow it.
void RegisterScaledVantrel() {
  using V = TScaledVantrel;
  // Only the four properties added here are listed. Three of them, ShowScale, Units and
  // ScaleColor, are also on TSeriesGraph with the same defaults, so a default changed in one place
  // should be weighed in the other.
  ui::TClassBuilder<V>("TScaledVantrel", "TVantrel")
      .Boolean("ShowScale", &V::ShowScale, &V::SetShowScale)
      .Default(true)
      .Refresh(kRepaint)
      .Enumeration("Units", kUnits, &V::Units, &V::SetUnits)
      .Default(vuNumber)
      .Refresh(kRepaint)
      .Color("ScaleColor", &V::ScaleColor, &V::SetScaleColor)
      .Default(ui::clGray)
      .Refresh(kRepaint)
      .Boolean("LimitInCaption", &V::LimitInCaption, &V::SetLimitInCaption)
      .Default(false)
      .Refresh(kRepaint);
}

void RegisterSeriesGraph() {
  using S = TGraphSeries;
  // The item class goes first, as the Series collection of the graph below holds items of it.
  ui::TClassBuilder<S>("TGraphSeries", "TCollectionItem")
      .String("Name", &S::Name, &S::SetName)
      .Refresh(kRepaint)
      .Color("Color", &S::Color, &S::SetColor)
      .Default(ui::clLime)
      .Refresh(kRepaint);
  using G = TSeriesGraph;
  // Properties with a getter and setter are defined here, while those given to Publish by name
  // alone have no accessors in this list. Series has a getter only: its items are changed through
  // the collection and the collection itself is not replaced. The defaults of BetweenSpace (1) and
  // ValueMax (100) lie within what their phrases say is accepted.
  ui::TClassBuilder<G>("TSeriesGraph", "TGraphicControl")
      .String("AfterString", &G::AfterString, &G::SetAfterString)
      .Refresh(kRepaint)
      .Integer("BetweenSpace", &G::BetweenSpace, &G::SetBetweenSpace)
      .Default(1)
      .Refresh("0 refused; compared first; layout recomputed; repaint requested")
      .Enumeration("Bevel", ui::kPanelBevelNames, &G::Bevel, &G::SetBevel)
      .Default(ui::bvLowered)
      .Refresh(kLayoutRepaint)
      .Color("ColorBg", &G::ColorBg, &G::SetColorBg)
      .Default(ui::clBlack)
      .Refresh(kRepaint)
      .Color("ColorText", &G::ColorText, &G::SetColorText)
      .Default(ui::clWhite)
      .Refresh(kRepaint)
      .String("DescString", &G::DescString, &G::SetDescString)
      .Refresh(kRepaint)
      .Integer("Divisor", &G::Divisor, &G::SetDivisor)
      .Default(1)
      .Refresh(kRepaint)
      .Publish("ParentShowHint")
      .Publish("PopupMenu")
      .Color("ScaleColor", &G::ScaleColor, &G::SetScaleColor)
      .Default(ui::clGray)
      .Refresh(kRepaint)
      .Collection("Series", &G::Series)
      .Refresh(
          "items of TGraphSeries (Name, Color); a new number of them empties the history; "
          "repaint requested")
      .Boolean("ShowScale", &G::ShowScale, &G::SetShowScale)
      .Default(true)
      .Refresh(kRepaint)
      .Publish("ShowHint")
      .Enumeration("Style", kStyles, &G::Style, &G::SetStyle)
      .Default(gsStacked)
      .Refresh(kLayoutRepaint)
      .Component<ctl::TTileImage>("TileImage", &G::TileImage, &G::SetTileImage)
      .Refresh("compared first (same object); repaint requested")
      .Enumeration("Units", kUnits, &G::Units, &G::SetUnits)
      .Default(vuNumber)
      .Refresh(kRepaint)
      .Integer("ValueMax", &G::ValueMax, &G::SetValueMax)
      .Default(100)
      .Refresh("below 1 refused; compared first; repaint requested")
      .Publish("Visible")
      .Publish(ui::kDragMouseEvents)
      .Publish("OnStartDrag");
}

}  // namespace

void RegisterGraphClasses() {
  RegisterScaledVantrel();
  RegisterSeriesGraph();
}

}  // namespace mon
