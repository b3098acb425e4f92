#include "ShmImage.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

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
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(c, image->gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  if (!image->Resize(geometry->width, geometry->height)) return nullptr;
  return image;
}

TShmImage::~TShmImage() {
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
  // The server frees the segment and the GC with the connection.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool TShmImage::Attach(std::size_t bytes) {
  const int fd = memfd_create("vantrel-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  const std::uint32_t segment = xcb_generate_id(connection_);
  // xcb closes the descriptor once it is sent; the server maps the memory for itself.
  const xcb_void_cookie_t cookie = xcb_shm_attach_fd_checked(connection_, segment, fd, 0);
  if (const TReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)};
      error || xcb_connection_has_error(connection_)) {
    // The server would not share it, or the connection is gone: not a matter of our memory.
    munmap(memory, bytes);
    failed_ = true;
    return false;
  }
  pixels_ = static_cast<std::uint32_t*>(memory);
  bytes_ = bytes;
  segment_ = segment;
  return true;
}

void TShmImage::Detach() {
  if (segment_ == 0) return;
  // The server reads what was put before it detaches, from its own mapping.
  xcb_shm_detach(connection_, segment_);
  munmap(pixels_, bytes_);
  segment_ = 0;
  pixels_ = nullptr;
  bytes_ = 0;
}

bool TShmImage::Resize(int width, int height) {
  if (failed_ || width < 1 || height < 1) return false;
  const std::size_t needed =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
  // A window made much smaller gives its memory back.
  if (needed > bytes_ || needed < bytes_ / 4) {
    Detach();
    if (!Attach(needed)) {
      width_ = height_ = 0;
      return false;
    }
  }
  width_ = width;
  height_ = height;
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

void TShmImage::Put(std::span<const TRect> areas) {
  if (failed_ || segment_ == 0 || areas.empty()) return;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const TRect& r = areas[i];
    // Only the last put asks for its completion: the server reads them in order.
    xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(width_),
                      static_cast<std::uint16_t>(height_), static_cast<std::uint16_t>(r.Left),
                      static_cast<std::uint16_t>(r.Top), static_cast<std::uint16_t>(r.Width()),
                      static_cast<std::uint16_t>(r.Height()), static_cast<std::int16_t>(r.Left),
                      static_cast<std::int16_t>(r.Top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      i + 1 == areas.size(), segment_, 0);
  }
  outstanding_ = true;
  if (xcb_flush(connection_) <= 0) failed_ = true;
}

int TShmImage::Descriptor() const {
  return xcb_get_file_descriptor(connection_);
}

}  // namespace ui
