// TSdlWindow: one window of the SDL display driver (SdlDisplay.h): a form's window, whose pixels
// the X server reads where the form draws them (memory shared with it, put through TShmImage),
// or a window of our own drawing through SDL's window surface. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/forms/WindowDriver.h"

struct SDL_Window;
union SDL_Event;

namespace ui {

class TSdlDisplay;
class TShmImage;

class TSdlWindow : public TWindowDriver {
 public:
  TSdlWindow(TSdlDisplay& display, const TWindowRequest& request, TWindowEvents& events);
  ~TSdlWindow() override;

  std::uint32_t Id() const { return id_; }
  SDL_Window* Window() const { return window_; }
  unsigned long XWindow() const { return xwindow_; }  // 0 on other video drivers
  TWindowEvents& Events() const { return events_; }
  bool Captured() const { return captured_; }

  // An SDL_WINDOWEVENT of this window.
  void WindowEvent(const SDL_Event& event);
  // The server still reads the pixels of the last put where they lie (reads what it said).
  bool PixelsInUse();
  // The descriptor to wait on while a put waits for the server; -1 otherwise.
  int PutWaitsOn() const;
  // SDL set a cursor of its own on every window (the pointer came or went): ours again.
  void RestoreCursor();

  void SetTitle(const std::string& title) override;
  void SetClient(const TRect& client) override;
  TRect Client() const override;
  TPoint FrameOffset() const override;
  void SetState(TWindowState state) override;
  void SetOnTop(bool on_top) override;
  void SetCursor(TCursor cursor) override;
  void Capture(bool captured) override;
  void Focus() override;
  std::pmr::memory_resource* PixelMemory() override;
  bool PutReady() override;
  void Put(const TSurface& from, std::span<const TRect> changed, std::span<const TRect> lost,
           std::uint32_t fill) override;
  std::uint64_t Puts() const override { return puts_; }
  std::uint64_t PutsShown() override;

 private:
  TRect WindowRect() const;
  // Puts `changed` and `lost` from where the pixels of `from` lie (TShmMemory), through the
  // image; beyond `from` the window gets `fill`.
  void PutImage(const TSurface& from, std::span<const TRect> changed, std::span<const TRect> lost,
                std::uint32_t fill);

  TSdlDisplay& display_;
  TWindowEvents& events_;
  const TWindowKind kind_;
  const bool window_manager_;
  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  unsigned long xwindow_ = 0;
  TWindowState state_ = wsNormal;  // as asked or reported
  // Brought back from minimised, a manager makes the window what it was before it; where that
  // was maximised and normal was asked, normal is asked once more (until the deadline).
  bool minimised_from_maximised_ = false;
  bool restore_to_normal_ = false;
  std::uint64_t restore_deadline_ = 0;  // SDL ticks
  TCursor cursor_ = crDefault;
  bool captured_ = false;
  std::unique_ptr<TShmImage> image_;  // null: SDL's window surface
  std::vector<TRect> shown_, fills_;  // the last put's areas: of the pixels, beyond them
  bool exposed_ = true;               // X11: the server asked for the pixels once
  bool waiting_ = false;              // a put waits for the server
  std::uint64_t puts_ = 0;
};

}  // namespace ui
