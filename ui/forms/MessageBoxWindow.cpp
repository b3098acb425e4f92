/*
 * Lays out a message box, draws it and turns keys and clicks into one result. The constructor
 * wraps the text, places the buttons and picks the ones for Return and Escape, so painting and
 * input only read that layout. Show opens the window and runs the message loop until done_ is set;
 * input handlers set it through Press, or directly when the frame is closed. Once it is set,
 * further input is ignored, so the first result stands.
 */
#include "ui/forms/MessageBoxWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "rtl/Strings.h"
#include "ui/forms/Screen.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Color.h"
#include "ui/menus/ShortCut.h"

namespace ui {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kTextToButtons = 16;
constexpr int kMinTextWidth = 120;

struct TButtonInfo {
  TMsgDlgBtn kind;
  const char* caption;  // "&" marks the accelerator
  int result;
};

// In the order a box shows them.
constexpr TButtonInfo kButtonInfo[] = {
    {mbYes, "&Yes", mrYes},          {mbNo, "&No", mrNo},          {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},  {mbAbort, "&Abort", mrAbort}, {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore}, {mbAll, "&All", mrAll},       {mbHelp, "&Help", mrNone}};

// A kind without an entry falls back to the entry at index 2, which is OK; reordering the table
// must keep that index in step.
const TButtonInfo& Info(TMsgDlgBtn kind) {
  for (const TButtonInfo& info : kButtonInfo)
    if (info.kind == kind) return info;
  return kButtonInfo[2];
}

// Breaks `text` at its line feeds, and each line between words where it is wider than
// `width`; a word wider than that stands on a line of its own.
std::vector<std::string> Wrap(TCanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : rtl::SplitLines(text)) {
    std::string line;
    std::size_t i = 0;
    // The bound includes the end of the paragraph: without a space left, the word runs to the end
    // and i becomes size + 1, which ends the loop. An empty paragraph takes one pass and adds no
    // word.
    while (i <= paragraph.size()) {
      const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
      const std::string word = paragraph.substr(i, space - i);
      i = space + 1;
      if (word.empty()) continue;  // spaces in a row count as one
      const std::string longer = line.empty() ? word : line + " " + word;
      // The width is tested only when the line already holds a word, so an overlong word is
      // accepted instead of pushing an empty line before it.
      if (!line.empty() && canvas.TextWidth(longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    // The last line is still pending here. For an empty paragraph it is empty, which keeps blank
    // lines of the text in the box.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TMessageBoxWindow::TMessageBoxWindow(const TMessageBox& box) {
  TCanvas canvas;
  line_height_ = canvas.TextHeight("0");
  // Half the screen is the limit, but never less than kMinTextWidth, so a very narrow screen still
  // leaves room for words.
  lines_ = Wrap(canvas, box.text, std::max(kMinTextWidth, Screen().Width() / 2));
  int text_width = kMinTextWidth;
  for (const std::string& line : lines_) text_width = std::max(text_width, canvas.TextWidth(line));

  // A box that asks for no buttons gets OK, so that there is a way to answer it.
  TMsgDlgButtons kinds = box.buttons.Empty() ? TMsgDlgButtons{mbOK} : box.buttons;
  // Walking the table rather than the set gives the buttons their fixed order.
  for (const TButtonInfo& info : kButtonInfo)
    if (kinds.Contains(info.kind)) buttons_.push_back(TButton{info.kind, TRect{}});
  // The gap after the last button is taken off again: three buttons give 3 * (75 + 8) - 8 = 241.
  const int row = static_cast<int>(buttons_.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  width_ = std::max(text_width, row) + 2 * kMargin;
  const int text_height = static_cast<int>(lines_.size()) * line_height_;
  height_ = kMargin + text_height + kTextToButtons + kButtonHeight + kMargin;
  int x = (width_ - row) / 2;
  const int y = height_ - kMargin - kButtonHeight;
  for (TButton& b : buttons_) {
    b.bounds = TRect{x, y, x + kButtonWidth, y + kButtonHeight};
    x += kButtonWidth + kButtonGap;
  }
  auto index = [this](TMsgDlgBtn kind) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i].kind == kind) return static_cast<int>(i);
    return -1;
  };
  // OK is preferred to Yes; with neither, focused_ stays 0, the first button shown.
  for (TMsgDlgBtn kind : {mbOK, mbYes})
    if (int i = index(kind); i >= 0) {
      focused_ = i;
      break;
    }
  // With none of these three, cancel_ stays -1 and Press ignores Escape.
  for (TMsgDlgBtn kind : {mbCancel, mbNo, mbOK})
    if (int i = index(kind); i >= 0) {
      cancel_ = i;
      break;
    }
}

int TMessageBoxWindow::Show(TWindowSystem& system, const TMessageBox& box) {
  TMessageBoxWindow content(box);
  TOwnWindowRequest request;
  request.kind = owBox;
  request.caption = MessageBoxCaption(box);
  const int left = (Screen().Width() - content.width_) / 2;
  const int top = (Screen().Height() - content.height_) / 2;
  request.bounds = TRect{left, top, left + content.width_, top + content.height_};
  // The window is declared after content, its client, and so is destroyed before it.
  std::unique_ptr<TOwnWindow> window = system.OpenWindow(request, content);
  // Until this is set, Repaint does nothing, so the first drawing has to come after it.
  content.window_ = window.get();
  content.Repaint();
  const bool closed = system.RunUntil([&content] { return content.done_; });
  content.window_ = nullptr;
  // False from RunUntil means the loop ended with no button chosen, so the box counts as
  // cancelled.
  return closed ? content.result_ : mrCancel;
}

void TMessageBoxWindow::Paint(TSurface& surface) const {
  TSurfaceCanvas canvas(surface);
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(TRect{0, 0, surface.Width(), surface.Height()});
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clWindowText);
  int y = kMargin;
  for (const std::string& line : lines_) {
    canvas.TextOut(kMargin, y, line);
    y += line_height_;
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TRect r = buttons_[i].bounds;
    const bool down = static_cast<int>(i) == pressed_;
    TRect face = r;
    if (static_cast<int>(i) == focused_) {
      // The button that Return presses wears a dark outline.
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(cl3DDkShadow);
      canvas.FillRect(r);
      face = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    // The bevel comes from four fills, each covering part of the one before. What stays visible is
    // a light left and top edge, a dark outer right and bottom edge and a shadow inside that; a
    // pressed button has the shadow colour on all its edges.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(down ? clBtnShadow : cl3DDkShadow);
    canvas.FillRect(face);
    canvas.Brush().SetColor(down ? clBtnShadow : clBtnHighlight);
    canvas.FillRect(TRect{face.Left, face.Top, face.Right - 1, face.Bottom - 1});
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(TRect{face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1});
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect{face.Left + 1, face.Top + 1, face.Right - 2, face.Bottom - 2});
    const std::string caption = StripHotkey(Info(buttons_[i].kind).caption);
    canvas.Brush().SetStyle(bsClear);
    // The caption of a pressed button moves one pixel right and down, as if pushed in.
    const int shift = down ? 1 : 0;
    canvas.TextOut(r.Left + (r.Width() - canvas.TextWidth(caption)) / 2 + shift,
                   r.Top + (r.Height() - canvas.TextHeight(caption)) / 2 + shift, caption);
  }
}

void TMessageBoxWindow::Repaint() {
  if (window_ == nullptr) return;
  TSurface& surface = window_->Surface();
  Paint(surface);
  window_->Present(TRect{0, 0, surface.Width(), surface.Height()});
}

void TMessageBoxWindow::Press(int button) {
  // Takes -1 for no button, as cancel_ and pressed_ may hold it. It only records the result; the
  // loop in Show sees done_ and closes the box.
  if (button < 0 || button >= static_cast<int>(buttons_.size()) || done_) return;
  const int result = Info(buttons_[button].kind).result;
  if (result == mrNone) return;  // Help: there is no help to show
  result_ = result;
  done_ = true;
}

void TMessageBoxWindow::OwnWindowKey(const TKeyMessage& message) {
  if (message.action != kaDown || done_) return;
  const int count = static_cast<int>(buttons_.size());
  const bool back = message.shift.Contains(ssShift);
  switch (message.key) {
    case VK_RETURN:
    case VK_SPACE:
      Press(focused_);
      return;
    case VK_ESCAPE:
      Press(cancel_);
      return;
    case VK_TAB:
      // Going back adds count - 1 rather than subtracting 1, so the index never turns negative:
      // with three buttons, from 0 it goes to (0 + 2) % 3 = 2.
      focused_ = (focused_ + (back ? count - 1 : 1)) % count;
      Repaint();
      return;
    case VK_LEFT:
    case VK_UP:
      focused_ = (focused_ + count - 1) % count;
      Repaint();
      return;
    case VK_RIGHT:
    case VK_DOWN:
      focused_ = (focused_ + 1) % count;
      Repaint();
      return;
    default:
      break;
  }
  // Reached only by keys the switch did not handle; the first button whose letter matches wins.
  for (int i = 0; i < count; ++i)
    if (IsHotkey(GetHotkey(Info(buttons_[i].kind).caption), message.key)) {
      Press(i);
      return;
    }
}

void TMessageBoxWindow::OwnWindowPointer(const TPointerMessage& message) {
  if (message.button != mbLeft || done_) return;
  auto hit = [&]() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      const TRect& r = buttons_[i].bounds;
      if (r.Contains(message.x, message.y)) return static_cast<int>(i);
    }
    return -1;
  };
  if (message.action == paDown) {
    // A press beside the buttons stores -1, so its release presses nothing. The focus follows a
    // press even if the release lands elsewhere.
    pressed_ = hit();
    if (pressed_ >= 0) focused_ = pressed_;
    Repaint();
  } else if (message.action == paUp) {
    // Cleared before the repaint, so that the button is drawn up again, while the old value is
    // kept for the comparison with the release.
    const int was = std::exchange(pressed_, -1);
    Repaint();
    if (was >= 0 && hit() == was) Press(was);
  }
}

void TMessageBoxWindow::OwnWindowCloseRequest() {
  if (done_) return;
  // The frame gives mrCancel whatever the buttons are, whereas Escape in a box with only OK gives
  // mrOk.
  result_ = mrCancel;
  done_ = true;
}

}  // namespace ui
