// Two graphs on a strip of tiles: a TTileImage repeats a picture along the top of the form,
// and two TVantrel placed over it paint the same tiles behind their bars and texts (their
// TileImage property), so that they blend into the strip. The parts between the "// [...]"
// lines are shown in docs/guide.md.
//
//   guide-tile-strip                             the window (needs a display)
//   guide-tile-strip --headless TICKS [out.png]  no window (see Headless.h)
#include <cmath>

#include "Headless.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Bitmap.h"
#include "ui/platform/Display.h"

// [form]
class TStripForm : public ui::TForm {
 public:
  explicit TStripForm(ui::TComponent* owner) : ui::TForm(owner) {
    SetCaption("Two graphs on tiles");
    SetBounds(200, 150, 288, 111);  // a client area of 280 × 84

    // The strip: the width of the form (it follows when the window is resized), 84 high.
    Strip = new ctl::TTileImage(this);
    Strip->SetParent(this);
    Strip->SetHeight(84);
    Strip->SetAlign(ui::alTop);
    Strip->SetTileImage(true);  // repeat the picture (false: show it once)
    ui::TBitmap tile;
    DrawTile(tile);
    Strip->SetPicture(&tile);  // the strip keeps a copy

    // Bars without a bevel, then the newest value as three lines of text.
    Bars = new ctl::TVantrel(this);
    Bars->SetParent(this);
    Bars->SetBounds(12, 12, 160, 60);
    Bars->SetBevel(ui::bvNone);
    Bars->SetValueMin(-100);
    Bars->SetValueMax(100);
    Bars->SetColorFg(ui::clNavy);
    Bars->SetTileImage(Strip);

    Labels = new ctl::TVantrel(this);
    Labels->SetParent(this);
    Labels->SetBounds(192, 16, 76, 52);
    Labels->SetViewStyle(ctl::vsLabels);
    Labels->SetBevel(ui::bvNone);
    Labels->SetDescString("sine");
    Labels->SetAfterString("%");
    Labels->SetDivisor(1);
    Labels->SetTileImage(Strip);

    Timer = new ui::TTimer(this);
    Timer->SetInterval(50);
    Timer->SetOnTimer([this](ui::TObject*) {
      const int sample = static_cast<int>(std::lround(90 * std::sin(0.1 * ticks_++)));
      Bars->AddValue(sample);
      Labels->AddValue(sample);
    });
  }

  ctl::TTileImage* Strip;
  ctl::TVantrel* Bars;
  ctl::TVantrel* Labels;
  ui::TTimer* Timer;

 private:
  // A 24 × 24 tile drawn on a bitmap's canvas: a light square with a darker corner.
  static void DrawTile(ui::TBitmap& tile) {
    tile.SetSize(24, 24);
    ui::TCanvas& canvas = tile.Canvas();
    canvas.Brush().SetColor(ui::RGB(0xE8, 0xE4, 0xD8));
    canvas.FillRect(ui::TRect{0, 0, 24, 24});
    canvas.Brush().SetColor(ui::RGB(0xC8, 0xC0, 0xA8));
    canvas.FillRect(ui::TRect{0, 0, 12, 12});
  }

  int ticks_ = 0;
};
// [form]

namespace {

TStripForm* StripForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (Headless(argc, argv))
    return RunHeadless(argc, argv, StripForm, &ui::TApplication::CreateNewForm<TStripForm>,
                       &TStripForm::Bars);

  ui::TDisplay display;
  ui::Application().CreateNewForm(StripForm);
  ui::Application().Run();
  return 0;
}
