/*
 * Tracks an open popup menu as a stack of levels, the root first and the deepest open sub-menu
 * last. Key and pointer events move the selected row of a level, push a level through OpenSubmenu
 * or drop some through CloseLevelsAfter, until Choose or Close sets done_; later events are
 * ignored. The result is chosen_, null when cancelled. Levels hold plain pointers to items the
 * tracker does not own, so Watch asks to be told when they are freed.
 */
#include "ui/menus/MenuTracker.h"

#include <algorithm>

namespace ui {

TMenuTracker::TMenuTracker(TPopupMenu& menu, TPoint at, const TRect& screen, const TFont& font)
    : TComponent(nullptr), menu_(menu), at_(at), screen_(screen) {
  // The font must be set before the first level opens, as that level's view is built from it.
  font_.Assign(&font);
  FreeNotification(&menu);
  OpenLevel(*menu.Items(), nullptr);
}

TMenuTracker::~TMenuTracker() = default;

void TMenuTracker::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Whichever watched component goes, tracking ends, since a level or row may still point at it.
  // Code that runs a handler must test done_ before indexing levels_ again.
  if (operation != opRemove) return;
  done_ = true;
  chosen_ = nullptr;
  levels_.clear();
}

void TMenuTracker::Watch(const TMenuItem& parent) {
  FreeNotification(const_cast<TMenuItem*>(&parent));
  for (int i = 0; i < parent.Count(); ++i) FreeNotification(parent.Items(i));
}

TRect TMenuTracker::Place(const TMenuView& view, const TRect* beside) const {
  const int w = view.Width(), h = view.Height();
  int left = 0, top = 0;
  if (beside == nullptr) {
    switch (menu_.Alignment()) {
      case paLeft:
        left = at_.X;
        // With a right edge of 1024, at_.X 1000 and width 100, the menu would reach 1100, so it
        // opens leftwards from 900.
        if (left + w > screen_.Right) left = at_.X - w;
        break;
      case paRight:
        left = at_.X - w;
        if (left < screen_.Left) left = at_.X;
        break;
      case paCenter:
        left = at_.X - w / 2;
        break;
    }
    top = at_.Y;
    if (top + h > screen_.Bottom) top = at_.Y - h;
  } else {
    // Sub-menus overlap their parent's frame, beside the row that opened them.
    left = beside->Right - TMenuView::kBorder;
    if (left + w > screen_.Right) left = beside->Left - w + TMenuView::kBorder;
    top = beside->Top - TMenuView::kBorder;
    if (top + h > screen_.Bottom) top = screen_.Bottom - h;
  }
  // The max is outermost so that a menu larger than the screen keeps its top-left corner visible:
  // width 1200 on a screen from 0 to 1024 gives at most -176, then 0.
  left = std::max(screen_.Left, std::min(left, screen_.Right - w));
  top = std::max(screen_.Top, std::min(top, screen_.Bottom - h));
  return TRect{left, top, left + w, top + h};
}

void TMenuTracker::OpenLevel(TMenuItem& parent, const TRect* beside) {
  TMenuView view(parent, font_);
  const TRect bounds = Place(view, beside);
  Watch(parent);
  levels_.push_back(TLevel{&parent, std::move(view), bounds, -1});
}

void TMenuTracker::CloseLevelsAfter(std::size_t level) {
  if (levels_.size() > level + 1)
    levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(level + 1), levels_.end());
}

void TMenuTracker::OpenSubmenu(std::size_t level, int row, bool select_first) {
  TMenuItem* item = levels_[level].view.Rows()[static_cast<std::size_t>(row)].item;
  if (!item->Enabled() || !item->HasVisibleItems()) return;
  CloseLevelsAfter(level);
  levels_[level].selected = row;
  item->Click();  // may set the sub-menu up, or end everything
  // done_ comes first because the handler may have freed `item`. The view is built only after
  // this, so it shows what the handler changed.
  if (done_ || !item->HasVisibleItems()) return;
  const TLevel& from = levels_[level];
  const TMenuView::TRow& r = from.view.Rows()[static_cast<std::size_t>(row)];
  // A copy of the row's screen area, because the push in OpenLevel may move the levels that `from`
  // and `r` refer to.
  const TRect beside{from.bounds.Left, from.bounds.Top + r.top, from.bounds.Right,
                     from.bounds.Top + r.top + r.height};
  OpenLevel(*item, &beside);
  if (select_first) StepSelection(+1);
}

TMenuTracker::THit TMenuTracker::HitAt(TPoint at) const {
  // Deepest first, because a sub-menu overlaps its parent's frame and must win there.
  for (std::size_t i = levels_.size(); i-- > 0;) {
    const TLevel& l = levels_[i];
    if (!l.bounds.Contains(at.X, at.Y)) continue;
    return THit{static_cast<int>(i), l.view.RowAt(at.X - l.bounds.Left, at.Y - l.bounds.Top)};
  }
  return THit{};
}

// Only records the item; its Click is not run here.
void TMenuTracker::Choose(TMenuItem& item) {
  chosen_ = &item;
  done_ = true;
}

void TMenuTracker::Close() {
  chosen_ = nullptr;
  done_ = true;
}

void TMenuTracker::StepSelection(int direction) {
  TLevel& deep = levels_.back();
  const int n = static_cast<int>(deep.view.Rows().size());
  if (n == 0) return;
  // With nothing selected, starting at -1 or n makes the first step land on the first or last row.
  int i = deep.selected >= 0 ? deep.selected : (direction > 0 ? -1 : n);
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the remainder from going negative: with 4 rows, up from row 0 gives (-1 + 4)
    // % 4 = 3. At most n tries are made, so a menu without selectable rows ends the loop.
    i = ((i + direction) % n + n) % n;
    if (deep.view.Selectable(i)) {
      deep.selected = i;
      return;
    }
  }
}

void TMenuTracker::Key(std::uint16_t key, TShiftState /*shift*/) {
  if (done_ || levels_.empty()) return;
  const std::size_t deepest = levels_.size() - 1;
  TLevel& deep = levels_.back();
  TMenuItem* selected =
      deep.selected >= 0 ? deep.view.Rows()[static_cast<std::size_t>(deep.selected)].item : nullptr;
  switch (key) {
    case VK_DOWN:
      StepSelection(+1);
      return;
    case VK_UP:
      StepSelection(-1);
      return;
    case VK_RIGHT:
      if (selected != nullptr) OpenSubmenu(deepest, deep.selected, true);
      return;
    case VK_LEFT:
      if (deepest > 0) CloseLevelsAfter(deepest - 1);
      return;
    case VK_ESCAPE:
      // Drops just the deepest level, whose parent keeps its row selected; on the root level
      // Escape cancels the menu, while Left does nothing.
      if (deepest > 0)
        CloseLevelsAfter(deepest - 1);
      else
        Close();
      return;
    case VK_RETURN:
      if (selected == nullptr || !selected->Enabled()) return;
      if (selected->HasVisibleItems())
        OpenSubmenu(deepest, deep.selected, true);
      else
        Choose(*selected);
      return;
    default:
      break;
  }
  std::vector<int> matches;
  const auto& rows = deep.view.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (IsHotkey(GetHotkey(rows[i].item->Caption()), key)) matches.push_back(static_cast<int>(i));
  if (matches.empty()) return;
  if (matches.size() > 1) {
    // Several rows sharing a hotkey are only selected in turn, never chosen. With matches 1 and 4,
    // the key goes from 1 to 4 and then back to 1. The search needs ascending matches, which the
    // loop above yields.
    const auto next = std::upper_bound(matches.begin(), matches.end(), deep.selected);
    deep.selected = next != matches.end() ? *next : matches.front();
    return;
  }
  const int row = matches.front();
  deep.selected = row;
  TMenuItem& item = *rows[static_cast<std::size_t>(row)].item;
  if (!item.Enabled()) return;
  if (item.HasVisibleItems())
    OpenSubmenu(deepest, row, true);
  else
    Choose(item);
}

void TMenuTracker::PointerLeft() {
  // The deepest level forgets its selection; those before keep the rows that lead to it.
  if (!done_ && !levels_.empty()) levels_.back().selected = -1;
}

void TMenuTracker::PointerMove(TPoint at) {
  if (done_ || levels_.empty()) return;
  const THit hit = HitAt(at);
  if (hit.level < 0) {
    PointerLeft();
    return;
  }
  if (hit.row < 0) return;  // the frame
  const auto level = static_cast<std::size_t>(hit.level);
  TMenuItem* item = levels_[level].view.Rows()[static_cast<std::size_t>(hit.row)].item;
  // Staying on the row that opened the next level keeps that level, so its item is not clicked
  // again on every move; only deeper levels close.
  const bool its_submenu_open = level + 1 < levels_.size() && levels_[level + 1].parent == item;
  CloseLevelsAfter(its_submenu_open ? level + 1 : level);
  if (its_submenu_open) levels_[level + 1].selected = -1;
  levels_[level].selected = levels_[level].view.Selectable(hit.row) ? hit.row : -1;
  if (!its_submenu_open) OpenSubmenu(level, hit.row, false);
}

void TMenuTracker::PointerDown(TPoint at) {
  if (done_ || levels_.empty()) return;
  // A press outside all levels cancels; one inside acts as a move, and choosing waits for the
  // release.
  if (HitAt(at).level < 0) {
    Close();
    return;
  }
  PointerMove(at);
}

void TMenuTracker::PointerUp(TPoint at) {
  if (done_ || levels_.empty()) return;
  const THit hit = HitAt(at);
  if (hit.level < 0 || hit.row < 0) return;
  TMenuItem& item = *levels_[static_cast<std::size_t>(hit.level)]
                         .view.Rows()[static_cast<std::size_t>(hit.row)]
                         .item;
  // Releasing on an item with a sub-menu leaves the menu open.
  if (item.IsLine() || !item.Enabled() || item.HasVisibleItems()) return;
  Choose(item);
}

}  // namespace ui
