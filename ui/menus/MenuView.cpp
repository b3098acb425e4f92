/*
 * Lays out one menu level once, on construction, then paints and hit-tests it from the stored
 * numbers. The constructor gives each visible item a row and derives the columns and the size from
 * the widest texts; RowAt, Selectable and Paint share those rows, in coordinates relative to the
 * view's own corner. Rows hold plain pointers to the items, and PaintRow reads their texts and
 * states anew, so the items must live as long as the view is painted, and a text that grows later
 * gets no more room.
 */
#include "ui/menus/MenuView.h"

#include <algorithm>
#include <string>

#include "ui/graphics/Color.h"

namespace ui {
namespace {

// The check mark and the sub-menu arrow, a row of text per pixel row ('X' set).
constexpr const char* kCheckMark[] = {"......X", ".....XX", "X...XXX", "XX.XXX.",
                                      "XXXXX..", ".XXX...", "..X...."};
// Like the check mark it is 7 pixel rows high, which the 7 in PaintRow's vertical centring relies
// on.
constexpr const char* kArrow[] = {"X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..."};

template <std::size_t N>
void PaintMark(TCanvas& canvas, const char* const (&rows)[N], int left, int top, TColor color) {
  for (std::size_t y = 0; y < N; ++y)
    for (int x = 0; rows[y][x] != '\0'; ++x)
      if (rows[y][x] == 'X') canvas.SetPixels(left + x, top + static_cast<int>(y), color);
}

// Shared by the constructor and PaintRow, so that a default item's caption is measured in the bold
// it is drawn in.
TFontStyles CaptionStyle(const TFont& font, const TMenuItem& item) {
  TFontStyles style = font.Style();
  if (item.Default()) style.Include(fsBold);
  return style;
}

}  // namespace

TMenuView::TMenuView(const TMenuItem& parent, const TFont& font) {
  font_.Assign(&font);
  TCanvas canvas;
  canvas.Font().Assign(&font_);
  // Leaves 4 pixels beyond the text, but never goes under 17: text 12 high gives 17, text 16 high
  // gives 20.
  item_height_ = std::max(canvas.TextHeight("0") + 4, 17);
  int caption_width = 0, shortcut_width = 0;
  int top = kBorder;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // A hidden item gets no row, so a row index is not an index into the parent's items.
    if (!item->Visible()) continue;
    const int height = item->IsLine() ? kSeparatorHeight : item_height_;
    rows_.push_back(TRow{item, top, height});
    top += height;
    if (item->IsLine()) continue;
    canvas.Font().SetStyle(CaptionStyle(font_, *item));
    caption_width = std::max(caption_width, canvas.TextWidth(StripHotkey(item->Caption())));
    // Back to the plain style, because short cuts are drawn without the default item's bold.
    canvas.Font().SetStyle(font_.Style());
    shortcut_width = std::max(shortcut_width, canvas.TextWidth(ShortCutToText(item->ShortCut())));
  }
  caption_left_ = kBorder + kCheckWidth;
  const int shortcuts = shortcut_width > 0 ? kShortCutGap + shortcut_width : 0;
  // With captions up to 60 wide and short cuts up to 40 this is 21 + 60 + (16 + 40) + 16 + 3 =
  // 156. Short cuts then end at 137, so the widest starts at 97, exactly the gap of 16 past the
  // widest caption.
  width_ = caption_left_ + caption_width + shortcuts + kArrowWidth + kBorder;
  shortcut_right_ = width_ - kBorder - kArrowWidth;
  height_ = top + kBorder;
}

int TMenuView::RowAt(int x, int y) const {
  // Only the sides need a test: the rows begin at kBorder and end kBorder above the bottom, so a y
  // in the frame matches none of them.
  if (x < kBorder || x >= width_ - kBorder) return -1;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (y >= rows_[i].top && y < rows_[i].top + rows_[i].height) return static_cast<int>(i);
  return -1;
}

bool TMenuView::Selectable(int index) const {
  return index >= 0 && index < static_cast<int>(rows_.size()) &&
         !rows_[static_cast<std::size_t>(index)].item->IsLine();
}

void TMenuView::Paint(TCanvas& canvas, int selected) const {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clMenu);
  canvas.FillRect(TRect{0, 0, width_, height_});
  // A raised edge: light outside and lighter inside at the top and left, dark at the bottom
  // and right.
  auto edge = [&](int inset, TColor light, TColor dark) {
    const int r = width_ - 1 - inset, b = height_ - 1 - inset;
    canvas.Pen().SetColor(light);
    canvas.MoveTo(inset, b);
    canvas.LineTo(inset, inset);
    canvas.LineTo(r, inset);
    canvas.Pen().SetColor(dark);
    canvas.MoveTo(inset, b);
    canvas.LineTo(r, b);
    canvas.LineTo(r, inset - 1);
  };
  // PaintRow's separators set only the pen's colour and depend on this style and width as well.
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  edge(0, cl3DLight, cl3DDkShadow);
  edge(1, clBtnHighlight, clBtnShadow);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    PaintRow(canvas, rows_[i], static_cast<int>(i) == selected);
}

void TMenuView::PaintRow(TCanvas& canvas, const TRow& row, bool selected) const {
  const TMenuItem& item = *row.item;
  if (item.IsLine()) {
    const int y = row.top + row.height / 2 - 1;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(1, y);
    canvas.LineTo(width_ - 1, y);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(1, y + 1);
    canvas.LineTo(width_ - 1, y + 1);
    return;
  }
  if (selected) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clHighlight);
    canvas.FillRect(TRect{kBorder, row.top, width_ - kBorder, row.top + row.height});
  }
  // Stays clear after the row, which is why a selected row sets the solid style again before its
  // fill.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&font_);
  const int text_top = row.top + (row.height - canvas.TextHeight("0")) / 2;
  const int mark_top = row.top + (row.height - 7) / 2;
  const std::string caption = StripHotkey(item.Caption());
  const THotkeySpan hotkey = HotkeySpan(item.Caption());
  const std::string shortcut = ShortCutToText(item.ShortCut());
  // Everything of the row in one colour, moved by (dx, dy): disabled items are drawn twice.
  auto draw = [&](TColor color, int dx, int dy) {
    canvas.Font().SetColor(color);
    if (item.Checked())
      PaintMark(canvas, kCheckMark, kBorder + (kCheckWidth - 7) / 2 + dx, mark_top + dy, color);
    const TFontStyles style = CaptionStyle(font_, item);
    canvas.Font().SetStyle(style);
    int x = caption_left_ + dx;
    const std::string before = caption.substr(0, hotkey.start);
    canvas.TextOut(x, text_top + dy, before);
    x += canvas.TextWidth(before);
    if (hotkey.length > 0) {
      TFontStyles underlined = style;
      underlined.Include(fsUnderline);
      canvas.Font().SetStyle(underlined);
      const std::string key = caption.substr(hotkey.start, hotkey.length);
      canvas.TextOut(x, text_top + dy, key);
      x += canvas.TextWidth(key);
      canvas.Font().SetStyle(style);
      canvas.TextOut(x, text_top + dy, caption.substr(hotkey.start + hotkey.length));
    }
    canvas.Font().SetStyle(font_.Style());
    if (!shortcut.empty())
      canvas.TextOut(shortcut_right_ - canvas.TextWidth(shortcut) + dx, text_top + dy, shortcut);
    // The arrow is 4 wide, so starting 2 left of the column's middle centres it: in a view 156
    // wide it covers 143 to 146.
    if (item.HasVisibleItems())
      PaintMark(canvas, kArrow, width_ - kBorder - kArrowWidth / 2 - 2 + dx, mark_top + dy, color);
  };
  if (!item.Enabled()) {
    // The light copy goes first, so that the grey one covers it and leaves only a rim at the lower
    // right; on the highlight bar it is left out.
    if (!selected) draw(clBtnHighlight, 1, 1);
    draw(clGrayText, 0, 0);
  } else {
    draw(selected ? clHighlightText : clMenuText, 0, 0);
  }
}

}  // namespace ui
