// TShmImage: a window's puts from pixels shared with the X server (MIT-SHM), on an X connection
// of our own. The pixels are those of a surface whose memory is TShmMemory: the server reads
// them where they lie, so that each pixel is written once, by the drawing. A put costs the
// program no round trip and no wake-up: the server's word that it has read the pixels (the
// completion of the last put) arrives on this connection, which the message loop does not wait
// on, and is read only when the pixels are to be written again. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

struct xcb_connection_t;

namespace ui {

class TShmImage {
 public:
  // Puts for `window` on the display named `display` (as XDisplayString gives it); null where
  // the server cannot share memory with us: a display over the network, a server without
  // MIT-SHM 1.2, or a window whose pixels are not 32-bit 0x00RRGGBB.
  static std::unique_ptr<TShmImage> Open(const char* display, std::uint32_t window);
  ~TShmImage();
  TShmImage(const TShmImage&) = delete;
  TShmImage& operator=(const TShmImage&) = delete;

  // The server has read the pixels of the last put, so that they may be written; reads what
  // the server sent, without waiting.
  bool Ready();
  // The connection failed or the server refused a put or the memory (the window is gone):
  // nothing more can be shown this way.
  bool Failed() const { return failed_; }
  // Puts `areas` of `pixels` (inside it; its memory TShmMemory) into the window at the same
  // place, and `fills` (inside the window) in `fill` (0x00RRGGBB), and sends them. Only while
  // Ready; the server reads the pixels until it is Ready again.
  void Put(const TSurface& pixels, std::span<const TRect> areas, std::span<const TRect> fills,
           std::uint32_t fill);
  // The connection's descriptor: readable once the server said something (while a present
  // waits for Ready).
  int Descriptor() const;

 private:
  TShmImage() = default;
  // The server has the block of `pixels` as the segment of the puts; false when it refused it.
  bool Attach(const TSurface& pixels);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t gc_ = 0;
  std::uint32_t foreground_ = 0;  // the GC's, for the fills
  std::uint8_t depth_ = 0;
  std::uint8_t completion_ = 0;  // the event type of a completion
  std::uint32_t segment_ = 0;    // 0: none
  std::uint64_t serial_ = 0;     // of the block attached as segment_
  bool outstanding_ = false;     // a put the server may still be reading
  bool failed_ = false;
};

}  // namespace ui
