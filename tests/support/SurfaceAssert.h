// Pixel checks for tests that draw: each check explains the first mismatch and, when it fails,
// saves the surface (and the expected one) as PNG into $VANTREL_TEST_OUTPUT, named after the
// running test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ui/graphics/Png.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace surface_test {

// "Suite.Test" of the running test, safe as a file name.
inline std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info == nullptr ? std::string("no_test")
                                     : std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return name;
}

// Saves the surface as <output>/<test name>[-<tag>].png; returns the path, or "" when no output
// folder is set or the surface is empty. Never fails the test itself.
inline std::string SaveSurface(const ui::TSurface& s, const std::string& tag = "") {
  const char* dir = std::getenv("VANTREL_TEST_OUTPUT");
  if (dir == nullptr || *dir == '\0' || s.Width() <= 0 || s.Height() <= 0) return "";
  std::string path =
      std::string(dir) + "/" + CurrentTestName() + (tag.empty() ? "" : "-" + tag) + ".png";
  try {
    std::filesystem::create_directories(dir);
    ui::SavePng(s, path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "could not save %s: %s\n", path.c_str(), e.what());
    return "";
  }
  return path;
}

inline std::string Hex(std::uint32_t p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", p);
  return buf;
}

inline ::testing::AssertionResult Failure(const ui::TSurface& s, const std::string& what) {
  std::string saved = SaveSurface(s);
  return ::testing::AssertionFailure()
         << what << (saved.empty() ? "" : " (saved to " + saved + ")");
}

// The pixel at (x, y) is `expected` (0x00RRGGBB).
inline ::testing::AssertionResult PixelIs(const ui::TSurface& s, int x, int y,
                                          std::uint32_t expected) {
  if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height())
    return Failure(
        s, "(" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the surface");
  const std::uint32_t got = s.Pixel(x, y);
  if (got == expected) return ::testing::AssertionSuccess();
  return Failure(s, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(got) +
                        ", expected " + Hex(expected));
}

// Every pixel of `area` (cut to the surface) is `expected`.
inline ::testing::AssertionResult AreaIs(const ui::TSurface& s, const ui::TRect& area,
                                         std::uint32_t expected) {
  const ui::TRect r = ui::Intersect(area, ui::TRect{0, 0, s.Width(), s.Height()});
  int wrong = 0;
  std::ostringstream first;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (s.Pixel(x, y) != expected && wrong++ == 0)
        first << "(" << x << ", " << y << ") is " << Hex(s.Pixel(x, y));
  if (wrong == 0) return ::testing::AssertionSuccess();
  return Failure(
      s, std::to_string(wrong) + " pixels differ from " + Hex(expected) + ", first " + first.str());
}

// Same size and the same pixels; on failure both pictures are saved (-actual, -expected).
inline ::testing::AssertionResult SameSurface(const ui::TSurface& actual,
                                              const ui::TSurface& expected) {
  auto fail = [&](const std::string& what) {
    std::string a = SaveSurface(actual, "actual");
    SaveSurface(expected, "expected");
    return ::testing::AssertionFailure() << what << (a.empty() ? "" : " (saved to " + a + ")");
  };
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return fail("size " + std::to_string(actual.Width()) + " x " + std::to_string(actual.Height()) +
                ", expected " + std::to_string(expected.Width()) + " x " +
                std::to_string(expected.Height()));
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.Pixel(x, y) != expected.Pixel(x, y) && wrong++ == 0)
        first << "(" << x << ", " << y << ") is " << Hex(actual.Pixel(x, y)) << ", expected "
              << Hex(expected.Pixel(x, y));
  if (wrong == 0) return ::testing::AssertionSuccess();
  return fail(std::to_string(wrong) + " pixels differ, first " + first.str());
}

// What every pixel of a surface must read, kept as a plain array by a test that draws the same
// things by hand.
struct PixelModel {
  int w, h;
  std::vector<std::uint32_t> px;
  PixelModel(int width, int height, std::uint32_t fill)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  std::uint32_t& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

// The model's pixels stand in `s` with the model's (0, 0) at (dx, dy).
inline ::testing::AssertionResult MatchesModel(const ui::TSurface& s, PixelModel& m, int dx = 0,
                                               int dy = 0) {
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (s.Pixel(x + dx, y + dy) != m.At(x, y))
        return Failure(s, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                              Hex(s.Pixel(x + dx, y + dy)) + ", expected " + Hex(m.At(x, y)));
  return ::testing::AssertionSuccess();
}

}  // namespace surface_test
