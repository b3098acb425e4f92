// TInteractiveForm: the example's main form. Its controls, their properties and which handler
// each event runs all come from Interactive.txt, read when the program starts; this class holds
// the handlers.
//
//   - Timer1 feeds the graphs as the demonstration does: a sine wave into Vantrel1 (bars) and
//     Vantrel2 (text), random values into three places of Vantrel3.
//   - Resting the pointer on a control shows its hint (the form's ShowHint is True, and the
//     controls take it from the form).
//   - Right-clicking Vantrel1 or Vantrel2 opens GraphMenu, which switches that graph's
//     ViewStyle and Bevel.
//   - Pressing Vantrel3 freezes the feed; pressing it again lets it run.
//   - Clicking the tile strip shows its next picture.
//   - Dragging Vantrel1 or Vantrel2 and dropping it on the strip moves it there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms/Form.h"
#include "ui/graphics/Bitmap.h"

namespace ctl {
class TTileImage;
class TVantrel;
}  // namespace ctl
namespace ui {
class TMenuItem;
class TPopupMenu;
class TTimer;
}  // namespace ui

class TInteractiveForm : public ui::TForm {
 public:
  explicit TInteractiveForm(ui::TComponent* owner);
  ~TInteractiveForm() override;
  std::string_view ClassName() const override { return "TInteractiveForm"; }

  // The components of the form description, bound by name as it is read.
  ctl::TTileImage* TileImage1 = nullptr;
  ctl::TVantrel* Vantrel1 = nullptr;
  ctl::TVantrel* Vantrel2 = nullptr;
  ctl::TVantrel* Vantrel3 = nullptr;
  ui::TTimer* Timer1 = nullptr;
  ui::TPopupMenu* GraphMenu = nullptr;
  ui::TMenuItem* ViewBars = nullptr;
  ui::TMenuItem* ViewLabels = nullptr;
  ui::TMenuItem* BevelNone = nullptr;
  ui::TMenuItem* BevelLowered = nullptr;
  ui::TMenuItem* BevelRaised = nullptr;

  // The handlers the form description names (OnCreate = FormCreate, ...). Each has the parameters
  // of the event it serves: the form refuses to load when one does not fit.
  void FormCreate(ui::TObject* sender);
  void Timer1Timer(ui::TObject* sender);
  void TileImage1Click(ui::TObject* sender);
  void Vantrel3MouseDown(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift, int x,
                         int y);
  void GraphMouseDown(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift, int x,
                      int y);
  void StripDragOver(ui::TObject* sender, ui::TObject* source, int x, int y, ui::TDragState state,
                     bool& accept);
  void StripDragDrop(ui::TObject* sender, ui::TObject* source, int x, int y);
  void GraphMenuPopup(ui::TObject* sender);
  void ViewBarsClick(ui::TObject* sender);
  void ViewLabelsClick(ui::TObject* sender);
  void BevelNoneClick(ui::TObject* sender);
  void BevelLoweredClick(ui::TObject* sender);
  void BevelRaisedClick(ui::TObject* sender);

  // Whether the feed is frozen, and which of the strip's pictures it shows.
  bool Frozen() const;
  int PictureIndex() const { return picture_index_; }

 private:
  // The graph the menu was opened on.
  ctl::TVantrel* MenuGraph() const;
  void ShowFrozen();

  std::string caption_;                                 // as the form description gives it
  std::int32_t counter_ = 0;                            // the feed's ticks
  std::vector<std::unique_ptr<ui::TBitmap>> pictures_;  // the strip's pictures
  int picture_index_ = 0;
  ui::TPoint grab_;  // where the dragged graph was pressed, in its own coordinates
};

// Registers the class library's classes, the controls and TInteractiveForm for forms.
void RegisterInteractiveClasses();
// Makes the application load its forms from the text form description `text` (that of
// Interactive.txt).
void UseInteractiveForm(std::string text);
