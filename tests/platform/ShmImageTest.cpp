// Puts from pixels shared with the X server, on the tests' own servers: what a put shows (the
// pixels where they lie, the fill beyond them), the server's word that it has read them, a
// window that went away, and the displays and windows it leaves to SDL.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"
#include "ui/platform/ShmImage.h"
#include "ui/platform/ShmMemory.h"

namespace platform_test {
namespace {

// A mapped window of the test's own, `depth` 24 (the screen's) or 32 (with an alpha channel).
XWindow MakeWindow(::Display* d, int depth, int width, int height) {
  XSetWindowAttributes a{};
  unsigned long mask = CWBackPixel | CWBorderPixel;
  Visual* visual = DefaultVisual(d, DefaultScreen(d));
  if (depth == 32) {
    XVisualInfo info{};
    if (XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info) == 0) return XWindow{};
    visual = info.visual;
    a.colormap = XCreateColormap(d, DefaultRootWindow(d), visual, AllocNone);
    mask |= CWColormap;
  }
  const ::Window w = XCreateWindow(d, DefaultRootWindow(d), 10, 10, width, height, 0, depth,
                                   InputOutput, visual, mask, &a);
  XMapWindow(d, w);
  XSync(d, False);
  return XWindow{d, w};
}

// Until the pixels may be written again; false after a second.
bool WaitReady(ui::TShmImage& image) {
  for (int i = 0; i < 100 && !image.Ready() && !image.Failed(); ++i) {
    pollfd p{image.Descriptor(), POLLIN, 0};
    poll(&p, 1, 10);
  }
  return image.Ready();
}

std::uint32_t Pattern(int x, int y) {
  return static_cast<std::uint32_t>((x * 37) & 0xFF) << 16 |
         static_cast<std::uint32_t>((y * 11) & 0xFF) << 8 | 0x5A;
}

// Pixels in the memory shared with the server, in the pattern (`mark` in the low byte).
ui::TSurface Shared(int width, int height, std::uint8_t mark = 0x5A) {
  ui::TSurface s(width, height, 0, &ui::TShmMemory::Instance());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Row(y)[x] = (Pattern(x, y) & 0xFFFF00) | mark;
  return s;
}

class ShmImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartPrivateX());
    display = XOpenDisplay(PrivateDisplay().c_str());
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
  }
  ::Display* display = nullptr;
};

TEST_F(ShmImageTest, PutsShowTheirAreasFromThePixelsAndTheFillsColour) {
  const XWindow window = MakeWindow(display, 24, 300, 48);
  auto image = ui::TShmImage::Open(PrivateDisplay().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->Ready());
  // Wide enough for rows a little longer than the width (the surface's stride).
  const ui::TSurface pixels = Shared(280, 48);
  ASSERT_GT(pixels.Stride(), pixels.Width());
  const std::vector<ui::TRect> areas{{0, 0, 20, 10}, {30, 20, 280, 48}};
  const std::vector<ui::TRect> fills{{280, 0, 300, 48}};
  image->Put(pixels, areas, fills, 0x00FF00);
  ASSERT_TRUE(WaitReady(*image));
  ui::TSurface shown = window.Pixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 300; ++x) {
      const bool put = (x < 20 && y < 10) || (x >= 30 && x < 280 && y >= 20);
      const std::uint32_t expected = x >= 280 ? 0x00FF00u : put ? Pattern(x, y) : 0u;
      ASSERT_EQ(shown.Pixel(x, y), expected) << x << "," << y;
    }

  // Pixels in another block (a surface of a new size) are put from there.
  const ui::TSurface other = Shared(12, 9, 0x33);
  image->Put(other, std::vector<ui::TRect>{{0, 0, 12, 9}}, {}, 0);
  ASSERT_TRUE(WaitReady(*image));
  shown = window.Pixels();
  EXPECT_EQ(shown.Pixel(11, 8), other.Pixel(11, 8));
  EXPECT_EQ(shown.Pixel(12, 8), Pattern(12, 8)) << "the first put's, beyond the area";
  // Fills alone are read too.
  image->Put(other, {}, std::vector<ui::TRect>{{0, 30, 300, 48}}, 0x0000FF);
  ASSERT_TRUE(WaitReady(*image));
  EXPECT_EQ(window.Pixels().Pixel(150, 40), 0x0000FFu);
}

TEST_F(ShmImageTest, APutToAWindowThatWentAwayFailsTheImage) {
  const XWindow window = MakeWindow(display, 24, 40, 30);
  auto image = ui::TShmImage::Open(PrivateDisplay().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  const ui::TSurface pixels = Shared(40, 30);
  XDestroyWindow(display, window.window);
  XSync(display, False);
  image->Put(pixels, std::vector<ui::TRect>{{0, 0, 40, 30}}, {}, 0);
  EXPECT_FALSE(WaitReady(*image));
  EXPECT_TRUE(image->Failed());
}

// While the server has not read the pixels (here: it is stopped), they are not to be written;
// once the server went on, they are, and the window shows what was put.
TEST_F(ShmImageTest, ThePixelsAreNotReadyUntilTheServerHasReadThem) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  ::Display* own = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(own, nullptr);
  const XWindow window = MakeWindow(own, 24, 40, 30);
  auto image = ui::TShmImage::Open(server.Display().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  const ui::TSurface pixels = Shared(40, 30);
  // The segment is attached first: that is a round trip, which a frozen server would not end.
  image->Put(pixels, std::vector<ui::TRect>{{0, 0, 1, 1}}, {}, 0);
  ASSERT_TRUE(WaitReady(*image));
  server.Freeze(true);
  image->Put(pixels, std::vector<ui::TRect>{{0, 0, 40, 30}}, {}, 0);
  for (int i = 0; i < 10; ++i) {
    pollfd p{image->Descriptor(), POLLIN, 0};
    poll(&p, 1, 10);
    EXPECT_FALSE(image->Ready());
  }
  EXPECT_FALSE(image->Failed());
  server.Freeze(false);
  EXPECT_TRUE(WaitReady(*image));
  EXPECT_EQ(window.Pixels().Pixel(39, 29), Pattern(39, 29));
  XCloseDisplay(own);
}

TEST_F(ShmImageTest, WhatCannotShareOurPixelsGetsNoImage) {
  TXServer networked;
  ASSERT_TRUE(networked.Start({"-listen", "tcp"}));
  ::Display* remote = XOpenDisplay(networked.Display().c_str());
  ASSERT_NE(remote, nullptr);
  struct Case {
    const char* name;
    std::string display;
    ::Window window;
  };
  const std::vector<Case> cases = {
      {"a window with an alpha channel", PrivateDisplay(), MakeWindow(display, 32, 20, 20).window},
      {"a window that does not exist", PrivateDisplay(), 0x7FFFFFF},
      {"a display over the network", "localhost" + networked.Display(),
       MakeWindow(remote, 24, 20, 20).window},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, 0u);
    EXPECT_EQ(ui::TShmImage::Open(c.display.c_str(), static_cast<std::uint32_t>(c.window)),
              nullptr);
  }
  XCloseDisplay(remote);
}

}  // namespace
}  // namespace platform_test
