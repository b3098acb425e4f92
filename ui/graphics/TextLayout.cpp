/*
 * Merges the ink of a short text's glyphs into one pixel set and remembers it in a small table.
 * Find hashes the text to a single slot and compares hash and text there. A miss is only noted in
 * the slot; a repeated miss for the same hash runs LayOutText, whose result replaces what the slot
 * held. LayOutText measures the glyphs first and gives up with null before it builds the pixels,
 * and Find notes that refusal in the slot.
 */
#include "ui/graphics/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "rtl/Utf8.h"
#include "ui/graphics/FontEngine.h"

namespace ui {
namespace {

// A hash of a short text eight bytes at a time: the library's byte-wise hash costs more than
// the rest of a cache hit. Only the slot index (the low bits) needs to be spread well.
std::size_t HashText(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t h = n * 0x9E3779B97F4A7C15u;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDu;
  }
  if (i < n) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, n - i);
    h = (h ^ w) * 0xFF51AFD7ED558CCDu;
  }
  // A product's low bits depend only on the low bits of its factors, so the high bits are folded
  // down to where hash % kSlots looks.
  return static_cast<std::size_t>(h ^ (h >> 29) ^ (h >> 47));
}

}  // namespace

// A hit returns a reference into the slot, and a later Find may change what it names; to hold on
// to the layout, copy the pointer.
const std::shared_ptr<const TTextLayout>& TTextLayoutCache::Find(TFontFace& face,
                                                                 std::string_view text) {
  static const std::shared_ptr<const TTextLayout> none;
  if (text.empty() || text.size() > kMaxText) return none;
  const std::size_t hash = HashText(text);
  Slot& slot = slots_[hash % kSlots];
  if (slot.layout != nullptr && slot.hash == hash && slot.layout->Text == text) return slot.layout;
  // A hit leaves `asked` alone: with A kept in the slot, the requests B, A, B miss, hit, and then
  // lay out B in A's place.
  if (slot.asked != hash) {
    slot.asked = hash;
    slot.refused = false;
    return none;
  }
  if (slot.refused) return none;
  std::shared_ptr<const TTextLayout> layout = LayOutText(face, text);
  if (layout == nullptr) {
    slot.refused = true;
    return none;
  }
  slot.hash = hash;
  slot.layout = std::move(layout);  // recordings that name the old layout keep it
  slot.asked = 0;
  return slot.layout;
}

std::shared_ptr<const TTextLayout> LayOutText(TFontFace& face, std::string_view text) {
  // Each glyph's ink box relative to the text's corner, in the order of the text.
  struct Placed {
    TGlyphRef glyph;
    std::int64_t left, top;
  };
  std::vector<Placed> placed;
  placed.reserve(text.size());
  std::int64_t pen = 0, l = 0, t = 0, r = 0, b = 0;
  std::size_t pixels = 0;
  for (std::size_t at = 0; at < text.size();) {
    const TGlyphRef ref = face.Glyph(rtl::NextCodePoint(text, at));
    const TGlyph& g = *ref;
    const std::int64_t gx = pen + g.Left, gy = std::int64_t{face.Ascent()} - g.Top;
    // Done before the ink test, since a space has no ink and still moves the pen.
    pen += g.Advance;
    if (g.InkLeft >= g.InkRight) continue;
    const std::int64_t il = gx + g.InkLeft, it = gy + g.InkTop;
    const std::int64_t ir = gx + g.InkRight, ib = gy + g.InkBottom;
    // The first inked glyph sets the box; starting from the zeros would stretch it to the text's
    // corner.
    if (placed.empty()) {
      l = il, t = it, r = ir, b = ib;
    } else {
      l = std::min(l, il), t = std::min(t, it), r = std::max(r, ir), b = std::max(b, ib);
    }
    placed.push_back(Placed{ref, il, it});
    pixels += g.Ink.Pixels().size();
  }
  // Sides of at most 32767 let the pixel offsets below fit 16 bits, and the corner limit keeps the
  // casts to int in range.
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int16_t>::max();
  constexpr std::int64_t kMaxCorner = std::numeric_limits<int>::max() / 2;
  if (pixels > TTextLayoutCache::kMaxPixels || r - l > kMaxSide || b - t > kMaxSide ||
      std::max({-l, -t, r, b}) > kMaxCorner)
    return nullptr;

  auto layout = std::make_shared<TTextLayout>();
  layout->Text = std::string(text);
  layout->Width = pen;
  std::vector<TGlyphPixel> ink;
  ink.reserve(pixels);
  for (const Placed& p : placed)
    for (const TGlyphPixel& q : p.glyph->Ink.Pixels())
      ink.push_back(TGlyphPixel{static_cast<std::int16_t>(p.left - l + q.X),
                                static_cast<std::int16_t>(p.top - t + q.Y)});
  if (!ink.empty()) {
    layout->InkLeft = static_cast<int>(l), layout->InkTop = static_cast<int>(t);
    layout->InkRight = static_cast<int>(r), layout->InkBottom = static_cast<int>(b);
  }
  layout->Ink = std::make_shared<const TPixelSet>(std::move(ink));
  return layout;
}

}  // namespace ui
