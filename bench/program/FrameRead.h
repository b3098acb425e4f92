// Reading the frame file (FrameFile.h) in the benchmark's own programs, which use nothing of
// the class library: the floor program and the runner.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace bench {

struct TFrameArea {
  int left, top, right, bottom;
};

struct TFrames {
  int width = 0, height = 0;
  std::vector<TFrameArea> areas;
  std::vector<std::uint32_t> first;                // the whole first frame
  std::vector<std::vector<std::uint32_t>> frames;  // per frame, the areas' pixels in a row
};

// The frames of `path`; false when it cannot be read or is not a frame file of sane sizes.
inline bool ReadFrames(const char* path, TFrames& f) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  std::size_t at = 4;
  auto get = [&]() -> std::uint32_t {
    if (at + 4 > b.size()) throw std::out_of_range("truncated");
    const std::uint32_t v =
        b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
    at += 4;
    return v;
  };
  if (b.size() < 4 || std::memcmp(b.data(), "VFRM", 4) != 0) return false;
  try {
    f.width = static_cast<int>(get());
    f.height = static_cast<int>(get());
    const std::uint32_t areas = get(), count = get();
    if (f.width < 1 || f.width > 4096 || f.height < 1 || f.height > 4096 || areas > 16 ||
        count < 1 || count > 1000)
      return false;
    std::size_t per_frame = 0;
    for (std::uint32_t i = 0; i < areas; ++i) {
      TFrameArea a{};
      a.left = static_cast<int>(get());
      a.top = static_cast<int>(get());
      a.right = static_cast<int>(get());
      a.bottom = static_cast<int>(get());
      if (a.left < 0 || a.top < 0 || a.right > f.width || a.bottom > f.height ||
          a.left >= a.right || a.top >= a.bottom)
        return false;
      f.areas.push_back(a);
      per_frame += static_cast<std::size_t>(a.right - a.left) * (a.bottom - a.top);
    }
    f.first.resize(static_cast<std::size_t>(f.width) * f.height);
    for (std::uint32_t& p : f.first) p = get();
    f.frames.assign(count, std::vector<std::uint32_t>(per_frame));
    for (auto& frame : f.frames)
      for (std::uint32_t& p : frame) p = get();
  } catch (const std::out_of_range&) {
    return false;
  }
  return true;
}

}  // namespace bench
