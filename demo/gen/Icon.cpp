#include "Icon.h"

#include <array>

namespace demo_gen {
namespace {

constexpr int kSize = 32;

// The 16 colours of the classic palette, as (red, green, blue).
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
enum : std::uint8_t { kBlack = 0, kSilver = 7, kGray = 8, kRed = 9, kWhite = 15 };

}  // namespace

std::vector<std::uint8_t> IconPixels() {
  std::vector<std::uint8_t> px(kSize * kSize, kSilver);
  auto at = [&px](int x, int y) -> std::uint8_t& { return px[y * kSize + x]; };
  // Raised panel: light top and left edges, dark bottom and right edges.
  for (int i = 0; i < kSize; ++i) {
    at(i, 0) = kWhite;
    at(0, i) = kWhite;
    at(i, kSize - 1) = kBlack;
    at(kSize - 1, i) = kBlack;
    if (i > 0 && i < kSize - 1) {
      at(i, kSize - 2) = kGray;
      at(kSize - 2, i) = kGray;
    }
  }
  // Bars of a sine-like run, 2 pixels wide, 3 apart, from the zero row 25 upward.
  constexpr int kHeights[] = {6, 11, 15, 18, 19, 17, 13, 8};
  constexpr int kZero = 25;
  for (int b = 0; b < 8; ++b) {
    int x0 = 4 + b * 3;
    for (int x = x0; x < x0 + 2; ++x)
      for (int y = kZero - kHeights[b]; y < kZero; ++y) at(x, y) = kRed;
  }
  // Reference line across the graph.
  for (int x = 3; x < kSize - 3; ++x) at(x, 12) = kBlack;
  return px;
}

std::vector<std::uint8_t> IconFile() {
  const std::vector<std::uint8_t> px = IconPixels();
  constexpr std::uint32_t kXorBytes = kSize * kSize / 2;  // 16 bytes a row, already aligned
  constexpr std::uint32_t kAndBytes = kSize * 4;          // 1 bit a pixel, 4 bytes a row
  constexpr std::uint32_t kImageBytes = 40 + 16 * 4 + kXorBytes + kAndBytes;
  std::vector<std::uint8_t> out;
  auto u8 = [&out](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
  auto u16 = [&](std::uint32_t v) {
    u8(v & 0xFF);
    u8(v >> 8);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Directory and its one entry.
  u16(0);
  u16(1);  // icon
  u16(1);  // one image
  u8(kSize);
  u8(kSize);
  u8(16);  // colours
  u8(0);
  u16(1);  // planes
  u16(4);  // bits per pixel
  u32(kImageBytes);
  u32(6 + 16);
  // The image: an info header whose height counts the colour rows and the mask rows.
  u32(40);
  u32(kSize);
  u32(kSize * 2);
  u16(1);
  u16(4);
  u32(0);  // uncompressed
  u32(kXorBytes + kAndBytes);
  u32(0);
  u32(0);
  u32(16);
  u32(0);
  for (const auto& c : kPalette) {
    u8(c[2]);
    u8(c[1]);
    u8(c[0]);
    u8(0);
  }
  for (int y = kSize - 1; y >= 0; --y)
    for (int x = 0; x < kSize; x += 2) u8((px[y * kSize + x] << 4) | px[y * kSize + x + 1]);
  for (std::uint32_t i = 0; i < kAndBytes; ++i) u8(0);  // fully opaque
  return out;
}

}  // namespace demo_gen
