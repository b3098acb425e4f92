/// @file
/// TColor: an RGB value 0x00BBGGRR, or a system colour (high bit set, low byte the index) that is
/// resolved from the colour scheme when it is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

/// A colour as forms store it: 0x00BBGGRR, or a system colour.
using TColor = std::int32_t;

/// The plain colour of these red, green and blue parts.
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

///@{
/// A plain colour.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
///@}
/// No colour (a transparent one where a property allows it).
inline constexpr TColor clNone = 0x1FFFFFFF;
/// The colour a property takes from elsewhere (its parent, its default).
inline constexpr TColor clDefault = 0x20000000;

/// System colours: the high bit and the index into the colour scheme.
inline constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
///@{
/// A system colour of the classic desktop scheme.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
///@}

/// The RGB value a colour is drawn with (0x00BBGGRR); system colours come from the classic
/// desktop scheme.
TColor ColorToRGB(TColor color);

/// A pixel of a surface, 0x00RRGGBB, from a colour. Inline, and without a call for a plain RGB
/// colour, as pens and brushes mostly hold: every line and fill asks for its pixel.
inline std::uint32_t ColorToPixel(TColor color) {
  auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0x80000000u) != 0) bits = static_cast<std::uint32_t>(ColorToRGB(color));
  // 0x??BBGGRR byte-reversed is 0xRRGGBB??: the pixel, shifted.
  return __builtin_bswap32(bits) >> 8;
}
/// The plain colour of a surface's pixel (0x00RRGGBB).
inline TColor PixelToColor(std::uint32_t pixel) {
  return static_cast<TColor>(((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16));
}

/// Colour names as forms spell them ("clBtnFace"); unknown names and values give nothing.
std::optional<TColor> ColorFromName(std::string_view name);
/// The name a form writes for a colour; nothing for one without a name.
std::optional<std::string_view> ColorName(TColor color);

}  // namespace ui
