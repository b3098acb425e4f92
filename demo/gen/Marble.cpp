#include "Marble.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace demo_gen {
namespace {

// A small fixed generator, so that every build makes the same picture.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  double Next() {  // in [0, 1)
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 16777216.0;
  }

 private:
  std::uint32_t state_;
};

struct Site {
  double x, y;
  double shade;  // brightness of the cell, 0 (darkest) .. 1
};

// Feature points jittered in a grid of cells, so that cells are irregular but evenly spread.
std::vector<Site> Sites(int grid, std::uint32_t seed) {
  Lcg rng(seed);
  std::vector<Site> sites;
  const double step = static_cast<double>(kTileSize) / grid;
  for (int j = 0; j < grid; ++j)
    for (int i = 0; i < grid; ++i) {
      double x = (i + 0.1 + 0.8 * rng.Next()) * step;
      double y = (j + 0.1 + 0.8 * rng.Next()) * step;
      sites.push_back(Site{x, y, rng.Next()});
    }
  return sites;
}

// Distance on the torus: the tile wraps in both directions, which makes it seamless.
double WrapDelta(double d) {
  d = std::fabs(d);
  return std::min(d, kTileSize - d);
}

struct Nearest {
  double f1, f2;
  const Site* site;
  const Site* second;
};

Nearest Closest(const std::vector<Site>& sites, double x, double y) {
  Nearest n{1e9, 1e9, nullptr, nullptr};
  for (const Site& s : sites) {
    double dx = WrapDelta(x - s.x);
    double dy = WrapDelta(y - s.y);
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < n.f1) {
      n.f2 = n.f1;
      n.second = n.site;
      n.f1 = d;
      n.site = &s;
    } else if (d < n.f2) {
      n.f2 = d;
      n.second = &s;
    }
  }
  return n;
}

constexpr int kLevels = 40;
constexpr int kDarkest = 165;
constexpr int kLightest = 255;

}  // namespace

std::vector<std::uint8_t> MarbleGreys() {
  const std::vector<Site> cells = Sites(4, 0x5EED1234u);   // the large cells
  const std::vector<Site> cracks = Sites(7, 0x00C0FFEEu);  // fine crackle inside them
  std::vector<double> dark(kTileSize * kTileSize);
  // Supersampled 3 x 3 per pixel: the veins come out soft rather than jagged.
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) {
      double sum = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          double px = x + (sx + 0.5) / 3;
          double py = y + (sy + 0.5) / 3;
          Nearest big = Closest(cells, px, py);
          Nearest fine = Closest(cracks, px, py);
          // Half the gap between the two nearest sites is the distance to the cell's edge.
          double edge = (big.f2 - big.f1) / 2;
          double crack = (fine.f2 - fine.f1) / 2;
          // Each vein has its own strength, from the two cells it separates, so some fade.
          double strength = 0.35 + 0.65 * (big.site->shade + big.second->shade) / 2;
          double vein = strength * std::exp(-(edge * edge) / 0.8);
          double faint = 0.2 * fine.site->shade * fine.second->shade;
          double thin = faint * std::exp(-(crack * crack) / 0.25);
          double cloud = 0.04 * big.site->shade;  // cells differ a little in whiteness
          sum += std::max(vein, thin) + cloud;
        }
      dark[y * kTileSize + x] = sum / 9;
    }
  const double most = *std::max_element(dark.begin(), dark.end());
  std::vector<std::uint8_t> greys(dark.size());
  for (std::size_t i = 0; i < dark.size(); ++i) {
    // Darkness 0 .. most onto the 40 levels, lightest first; a gentle curve keeps the cells
    // near white and gives the veins the lower levels.
    double t = std::pow(dark[i] / most, 0.95);
    int level = std::clamp(static_cast<int>(std::lround(t * (kLevels - 1))), 0, kLevels - 1);
    int grey = kLightest -
               static_cast<int>(std::lround(level * double(kLightest - kDarkest) / (kLevels - 1)));
    greys[i] = static_cast<std::uint8_t>(grey);
  }
  return greys;
}

std::vector<std::uint8_t> MarbleTileBmp() {
  const std::vector<std::uint8_t> greys = MarbleGreys();
  constexpr std::uint32_t kPixelsOffset = 14 + 12 + 256 * 3;
  constexpr std::uint32_t kFileSize = kPixelsOffset + kTileSize * kTileSize;
  std::vector<std::uint8_t> out;
  auto u16 = [&out](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(kFileSize);
  u16(0);
  u16(0);
  u32(kPixelsOffset);
  u32(12);  // core header
  u16(kTileSize);
  u16(kTileSize);
  u16(1);  // planes
  u16(8);  // bits per pixel
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out.push_back(static_cast<std::uint8_t>(i));
  for (int y = kTileSize - 1; y >= 0; --y)  // bottom-up; 100 bytes a row need no fill
    out.insert(out.end(), greys.begin() + y * kTileSize, greys.begin() + (y + 1) * kTileSize);
  return out;
}

std::vector<std::uint8_t> MarblePictureData() {
  const std::vector<std::uint8_t> bmp = MarbleTileBmp();
  static constexpr char kClass[] = "TBitmap";
  std::vector<std::uint8_t> out;
  out.reserve(1 + 7 + 4 + bmp.size());
  out.push_back(sizeof kClass - 1);
  for (const char* c = kClass; *c != 0; ++c) out.push_back(static_cast<std::uint8_t>(*c));
  const auto n = static_cast<std::uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), bmp.begin(), bmp.end());
  return out;
}

}  // namespace demo_gen
