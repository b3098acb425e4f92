// TFormWindow: an SDL window showing one form. The window system creates it for the main form
// and forwards the window's events here; it keeps the form's caption, place and size and the
// window in step, and puts the parts of the form's surface that changed on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/core/Component.h"
#include "ui/graphics/Types.h"

struct SDL_Window;

namespace ui {

class TForm;

class TFormWindow : public TComponent {
 public:
  // Opens the window, shown and resizable: the caption as title, the client area of the form's
  // client size, placed so that a frame of TForm::kFrameWidth × kFrameHeight around it would
  // begin at the form's Left and Top. `icon` is an ICO file (none when empty or unreadable).
  // Raises rtl::EOutOfResources when the window cannot be made.
  TFormWindow(TForm& form, std::span<const std::uint8_t> icon);
  ~TFormWindow() override;
  std::string_view ClassName() const override { return "TFormWindow"; }

  SDL_Window* Window() const { return window_; }
  std::uint32_t Id() const;
  // The form shown; null once it was freed, which closes the window.
  TForm* Form() const { return form_; }
  bool Closed() const { return closed_; }

  // Events of the window.
  void Close() { closed_ = true; }
  void Resized(int client_width, int client_height);
  void Moved(int client_left, int client_top);
  void Exposed();
  // Pixels of the form's surface changed outside a repaint.
  void SurfaceChanged(const TRect& area);

  // Repaints what the form has marked (TWinControl::Update) and shows every area changed
  // since the last call, in one update of the window.
  void Present();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AddDirty(const TRect& area);
  TRect WindowRect() const;

  TForm* form_;
  SDL_Window* window_ = nullptr;
  std::string title_;
  std::vector<TRect> dirty_;  // window coordinates, disjoint enough to be cheap
  bool closed_ = false;
};

}  // namespace ui
