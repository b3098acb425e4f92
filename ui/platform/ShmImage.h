// TShmImage: pixels shared with the X server (MIT-SHM), put into one window on an X connection
// of our own. A put costs the program no round trip and no wake-up: the server's word that it
// has read the image (the completion of the last put) arrives on this connection, which the
// message loop does not wait on, and is read only when the image is to be written again.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/graphics/Types.h"

struct xcb_connection_t;

namespace ui {

class TShmImage {
 public:
  // An image for `window` on the display named `display` (as XDisplayString gives it); null
  // where the server cannot share memory with us: a display over the network, a server without
  // MIT-SHM 1.2, a window whose pixels are not 32-bit 0x00RRGGBB, or a segment refused.
  static std::unique_ptr<TShmImage> Open(const char* display, std::uint32_t window);
  ~TShmImage();
  TShmImage(const TShmImage&) = delete;
  TShmImage& operator=(const TShmImage&) = delete;

  // The server has read the image since the last put, so that it may be written; reads what
  // the server sent, without waiting.
  bool Ready();
  // The connection failed or the server refused a put (the window is gone): nothing more can be
  // shown through the image.
  bool Failed() const { return failed_; }
  // Makes the image `width` x `height` (the window's size), keeping its memory where it is
  // large enough; its pixels are kept when the size is the same, else undefined. Only while
  // Ready. False when the memory cannot be had, or the server refused it (then Failed).
  bool Resize(int width, int height);
  // The pixels: Height() rows of Width() pixels, one after the other.
  std::uint32_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Puts `areas` (inside the image) into the window at the same place, and sends them.
  void Put(std::span<const TRect> areas);
  // The connection's descriptor: readable once the server said something (while a present
  // waits for Ready).
  int Descriptor() const;

 private:
  TShmImage() = default;
  bool Attach(std::size_t bytes);
  void Detach();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t gc_ = 0;
  std::uint8_t depth_ = 0;
  std::uint8_t completion_ = 0;  // the event type of a completion
  std::uint32_t segment_ = 0;    // 0: none
  std::uint32_t* pixels_ = nullptr;
  std::size_t bytes_ = 0;  // mapped at pixels_
  int width_ = 0;
  int height_ = 0;
  bool outstanding_ = false;  // a put the server may still be reading
  bool failed_ = false;
};

}  // namespace ui
