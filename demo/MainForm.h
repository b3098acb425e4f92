// The demonstration's main form: a tile strip, three graphs and the timer that feeds them.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/forms/Form.h"

namespace ctl {
class TVantrel;
class TTileImage;
}  // namespace ctl
namespace ui {
class TTimer;
}

class TForm1 : public ui::TForm {
 public:
  explicit TForm1(ui::TComponent* owner);
  std::string_view ClassName() const override { return "TForm1"; }

  // The form's components, bound by name when the form is built; the form owns them.
  ctl::TVantrel* Vantrel1 = nullptr;
  ctl::TTileImage* TileImage1 = nullptr;
  ctl::TVantrel* Vantrel2 = nullptr;
  ctl::TVantrel* Vantrel3 = nullptr;
  ui::TTimer* Timer1 = nullptr;

  // One tick of the feed: a sine sample for Vantrel1 and Vantrel2, three random positions of
  // Vantrel3, then the counter moves on. An error from a graph skips the rest of the tick.
  void Timer1Timer(ui::TObject* sender);
  // Resets the tick counter.
  void FormCreate(ui::TObject* sender);

  std::int32_t Counter() const { return FCounter; }

 private:
  // The tests, which set the counter near its end to see it wrap.
  friend struct TForm1Probe;

  std::int32_t FCounter = 0;  // ticks handled; wraps after 2147483647
};

// Builds a Form1 of its own from the form description the program carries, as the
// application does for its main form (all classes registered, loaded, then FormCreate).
std::unique_ptr<TForm1> CreateForm1();
