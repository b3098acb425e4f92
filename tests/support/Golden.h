// Golden pictures: 24-bit BMP files that a drawing must match pixel for pixel. With
// VANTREL_UPDATE_GOLDEN=1 a test writes its pictures anew instead of comparing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ui/graphics/Bmp.h"
#include "ui/graphics/Surface.h"

namespace surface_test {

inline bool UpdatingGolden() {
  const char* update = std::getenv("VANTREL_UPDATE_GOLDEN");
  return update != nullptr && *update == '1';
}

inline void WriteGolden(const std::string& path, const ui::TSurface& drawn) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<std::uint8_t> bytes = ui::EncodeBmp(drawn);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The picture at `path`; nothing when there is no such file.
inline std::optional<ui::TSurface> ReadGolden(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return ui::DecodeBmp(bytes);
}

}  // namespace surface_test
