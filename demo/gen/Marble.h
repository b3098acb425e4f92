// The demonstration's tile picture: a seamless 100 x 100 grey marble crackle, made by a fixed
// procedure (no randomness from outside), stored as an 8-bit BMP with the 12-byte core header.
#pragma once

#include <cstdint>
#include <vector>

namespace demo_gen {

inline constexpr int kTileSize = 100;

// kTileSize * kTileSize grey values, top row first; 40 levels from 165 to 255.
std::vector<std::uint8_t> MarbleGreys();
// The BMP file: 14-byte file header, 12-byte core header, 256-entry grey palette (3 bytes
// each), rows bottom-up: 10794 bytes.
std::vector<std::uint8_t> MarbleTileBmp();
// The Picture.Data block of a form for it: "TBitmap" as a short string, the file's length
// (32-bit little-endian) and the file: 10806 bytes.
std::vector<std::uint8_t> MarblePictureData();

}  // namespace demo_gen
