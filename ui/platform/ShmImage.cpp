#include "ShmImage.h"

#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

#include "ShmMemory.h"

namespace ui {
namespace {

// Frees what xcb returned when leaving the scope.
struct TFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFree>;

// Shared memory reaches only a server on this machine, which we talk to over a Unix socket.
bool Local(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) ==
             0 &&
         address.ss_family == AF_UNIX;
}

// The window's pixels are ours as they stand: 24 bits of colour in 32, 0x00RRGGBB in the byte
// order of this machine (a window of depth 32 would take our top byte for its opacity). SDL may
// choose a DirectColor visual, whose colour map it fills as a straight ramp: the same pixels
// then show the same colours.
bool SamePixels(const xcb_setup_t* setup, std::uint8_t depth, xcb_visualid_t visual) {
  if (depth != 24) return false;
  const bool little = std::endian::native == std::endian::little;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little) return false;
  bool format = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
    if (f.data->depth == depth) format = f.data->bits_per_pixel == 32;
  if (!format) return false;
  for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
        if (v.data->visual_id == visual)
          return (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                  v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                 v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                 v.data->blue_mask == 0xFF;
  return false;
}

}  // namespace

std::unique_ptr<TShmImage> TShmImage::Open(const char* display, std::uint32_t window) {
  std::unique_ptr<TShmImage> image(new TShmImage);
  xcb_connection_t* c = xcb_connect(display, nullptr);
  image->connection_ = c;
  image->window_ = window;
  if (xcb_connection_has_error(c) || !Local(c)) return nullptr;
  // One round trip for all that is to be known.
  xcb_prefetch_extension_data(c, &xcb_shm_id);
  const auto version_cookie = xcb_shm_query_version(c);
  const auto geometry_cookie = xcb_get_geometry(c, window);
  const auto attributes_cookie = xcb_get_window_attributes(c, window);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  const TReply<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(c, version_cookie, nullptr));
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, geometry_cookie, nullptr));
  const TReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributes_cookie, nullptr));
  // Segments are handed over as file descriptors (MIT-SHM 1.2), which also works where the
  // server lives in another IPC namespace.
  if (shm == nullptr || !shm->present || !version || !geometry || !attributes ||
      (version->major_version == 1 && version->minor_version < 2) || version->major_version < 1 ||
      !SamePixels(xcb_get_setup(c), geometry->depth, attributes->visual))
    return nullptr;
  image->depth_ = geometry->depth;
  image->completion_ = static_cast<std::uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
  image->gc_ = xcb_generate_id(c);
  const std::uint32_t values[] = {image->foreground_, 0};
  xcb_create_gc(c, image->gc_, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  return image;
}

TShmImage::~TShmImage() {
  // The server frees the segment and the GC with the connection; the block is the surface's.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool TShmImage::Attach(const TSurface& pixels) {
  const TShmMemory::TBlock block = TShmMemory::BlockOf(pixels.Data());
  if (segment_ != 0 && serial_ == block.serial) return true;
  // xcb closes the descriptor it sends: the block keeps its own.
  const int fd = dup(block.fd);
  if (fd < 0) return false;
  const std::uint32_t segment = xcb_generate_id(connection_);
  const xcb_void_cookie_t cookie = xcb_shm_attach_fd_checked(connection_, segment, fd, 0);
  if (const TReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)};
      error || xcb_connection_has_error(connection_)) {
    failed_ = true;
    return false;
  }
  // The server reads what was put from the block before, from its own mapping, before it lets
  // go of it.
  if (segment_ != 0) xcb_shm_detach(connection_, segment_);
  segment_ = segment;
  serial_ = block.serial;
  return true;
}

bool TShmImage::Ready() {
  if (failed_) return false;
  if (!outstanding_) return true;
  for (xcb_generic_event_t* e = xcb_poll_for_event(connection_); e != nullptr;
       e = xcb_poll_for_queued_event(connection_)) {
    const TReply<xcb_generic_event_t> event(e);
    const std::uint8_t type = event->response_type & 0x7F;
    // An error: a put refused, for a window that is gone; no completion follows it.
    if (type == 0) failed_ = true;
    if (type == completion_) outstanding_ = false;
  }
  if (xcb_connection_has_error(connection_)) failed_ = true;
  return !failed_ && !outstanding_;
}

void TShmImage::Put(const TSurface& pixels, std::span<const TRect> areas,
                    std::span<const TRect> fills, std::uint32_t fill) {
  if (failed_ || pixels.Data() == nullptr || (areas.empty() && fills.empty())) return;
  if (!Attach(pixels)) return;
  if (!fills.empty()) {
    if (fill != foreground_) {
      foreground_ = fill;
      xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &foreground_);
    }
    for (const TRect& r : fills) {
      const xcb_rectangle_t box{static_cast<std::int16_t>(r.Left), static_cast<std::int16_t>(r.Top),
                                static_cast<std::uint16_t>(r.Width()),
                                static_cast<std::uint16_t>(r.Height())};
      xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &box);
    }
  }
  // The last request asks for its completion (the server reads them in order): a put, which
  // after fills alone is the surface's first pixel, as the window shows it anyway.
  const TRect first{0, 0, 1, 1};
  if (areas.empty()) areas = std::span(&first, 1);
  const TShmMemory::TBlock block = TShmMemory::BlockOf(pixels.Data());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const TRect& r = areas[i];
    xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(pixels.Stride()),
                      static_cast<std::uint16_t>(pixels.Height()),
                      static_cast<std::uint16_t>(r.Left), static_cast<std::uint16_t>(r.Top),
                      static_cast<std::uint16_t>(r.Width()), static_cast<std::uint16_t>(r.Height()),
                      static_cast<std::int16_t>(r.Left), static_cast<std::int16_t>(r.Top), depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, i + 1 == areas.size(), segment_,
                      static_cast<std::uint32_t>(block.offset));
  }
  outstanding_ = true;
  if (xcb_flush(connection_) <= 0) failed_ = true;
}

int TShmImage::Descriptor() const {
  return xcb_get_file_descriptor(connection_);
}

}  // namespace ui
