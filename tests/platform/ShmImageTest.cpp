// The main window's image shared with the X server, on the tests' own servers: what a put
// shows, the server's word that it has read the image, a window that went away, and the
// displays and windows it leaves to SDL.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"
#include "ui/platform/ShmImage.h"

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

// Until the image may be written again; false after a second.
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

void Paint(ui::TShmImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.Pixels()[y * image.Width() + x] = Pattern(x, y);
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

TEST_F(ShmImageTest, PutsShowTheirAreasOnlyAndTheImageFollowsTheWindowsSize) {
  const XWindow window = MakeWindow(display, 24, 64, 48);
  auto image = ui::TShmImage::Open(PrivateDisplay().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->Ready());
  EXPECT_EQ(image->Width(), 64);
  EXPECT_EQ(image->Height(), 48);
  Paint(*image);
  const std::vector<ui::TRect> areas{{0, 0, 20, 10}, {30, 20, 64, 48}};
  image->Put(areas);
  ASSERT_TRUE(WaitReady(*image));
  ui::TSurface shown = window.Pixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool put = (x < 20 && y < 10) || (x >= 30 && y >= 20);
      ASSERT_EQ(shown.Pixel(x, y), put ? Pattern(x, y) : 0u) << x << "," << y;
    }

  // The window grows, then shrinks to less than a quarter: the image follows.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{300, 200}, {12, 9}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    XResizeWindow(display, window.window, w, h);
    XSync(display, False);
    ASSERT_TRUE(image->Resize(w, h));
    EXPECT_EQ(image->Width(), w);
    EXPECT_EQ(image->Height(), h);
    Paint(*image);
    image->Put(std::vector<ui::TRect>{{0, 0, w, h}});
    ASSERT_TRUE(WaitReady(*image));
    shown = window.Pixels();
    ASSERT_EQ(shown.Width(), w);
    EXPECT_EQ(shown.Pixel(w - 1, h - 1), Pattern(w - 1, h - 1));
    EXPECT_EQ(shown.Pixel(w / 2, h / 3), Pattern(w / 2, h / 3));
  }
}

TEST_F(ShmImageTest, APutToAWindowThatWentAwayFailsTheImage) {
  const XWindow window = MakeWindow(display, 24, 40, 30);
  auto image = ui::TShmImage::Open(PrivateDisplay().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  XDestroyWindow(display, window.window);
  XSync(display, False);
  image->Put(std::vector<ui::TRect>{{0, 0, 40, 30}});
  EXPECT_FALSE(WaitReady(*image));
  EXPECT_TRUE(image->Failed());
  EXPECT_FALSE(image->Resize(40, 30));
}

// While the server has not read the image (here: it is stopped), the image is not to be
// written; once the server went on, it is, and shows what was put.
TEST_F(ShmImageTest, TheImageIsNotReadyUntilTheServerHasReadIt) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  ::Display* own = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(own, nullptr);
  const XWindow window = MakeWindow(own, 24, 40, 30);
  auto image = ui::TShmImage::Open(server.Display().c_str(), window.window);
  ASSERT_NE(image, nullptr);
  Paint(*image);
  server.Freeze(true);
  image->Put(std::vector<ui::TRect>{{0, 0, 40, 30}});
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
