/*
 * Keeps a list of due times for the running timers of a component tree. Refresh rebuilds it when
 * the timers' shared revision has moved, the wait queries only read it, and DeliverDue refreshes
 * it before ticking. Free notifications drop entries of freed timers, so a handler may free timers
 * while others are still being delivered.
 */
#include "ui/forms/TimerSchedule.h"

#include <algorithm>

#include "ui/forms/Timer.h"

namespace ui {
namespace {

// Goes depth first, a component before those it owns. One being destroyed is skipped with
// everything below it.
void CollectTimers(const TComponent& parent, std::vector<TTimer*>& out) {
  for (int i = 0; i < parent.ComponentCount(); ++i) {
    TComponent* c = parent.Components(i);
    if (c->ComponentState().Contains(csDestroying)) continue;
    if (auto* timer = dynamic_cast<TTimer*>(c); timer != nullptr && timer->Running())
      out.push_back(timer);
    CollectTimers(*c, out);
  }
}

}  // namespace

TTimerSchedule::TTimerSchedule(TComponent& root, std::uint64_t units_per_millisecond)
    : TComponent(nullptr), root_(&root), units_per_millisecond_(units_per_millisecond) {
  FreeNotification(&root);
}

TTimerSchedule::~TTimerSchedule() = default;

std::uint64_t TTimerSchedule::Interval(const TTimer& timer) const {
  return std::uint64_t{timer.Interval()} * units_per_millisecond_;
}

TTimerSchedule::TEntry* TTimerSchedule::Find(const TTimer* timer) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [timer](const TEntry& e) { return e.timer == timer; });
  return it == entries_.end() ? nullptr : &*it;
}

void TTimerSchedule::Refresh(std::uint64_t now) {
  // Walking the tree on every round of the loop costs more than a tick's own bookkeeping.
  if (revision_ == TTimer::Revision()) return;
  revision_ = TTimer::Revision();
  std::vector<TTimer*> running;
  if (root_ != nullptr) CollectTimers(*root_, running);
  std::vector<TEntry> entries;
  entries.reserve(running.size());
  for (TTimer* timer : running) {
    const TEntry* known = Find(timer);
    // An unchanged start count keeps the old due time, so a change to one timer does not shift the
    // beat of the others.
    if (known != nullptr && known->starts == timer->Starts()) {
      entries.push_back(*known);
    } else {
      entries.push_back(TEntry{timer, timer->Starts(), now + Interval(*timer)});
      if (known == nullptr) FreeNotification(timer);
    }
  }
  // Freed timers have already left entries_ through Notification, so those found here have merely
  // stopped or left the tree.
  for (const TEntry& old : entries_)
    if (std::find(running.begin(), running.end(), old.timer) == running.end())
      RemoveFreeNotification(old.timer);
  entries_ = std::move(entries);
}

std::optional<std::uint64_t> TTimerSchedule::WaitTime(std::uint64_t now) const {
  std::optional<std::uint64_t> wait;
  for (const TEntry& e : entries_) {
    // The times are unsigned: without the test an overdue timer would wrap to a huge wait.
    const std::uint64_t w = e.due > now ? e.due - now : 0;
    if (!wait || w < *wait) wait = w;
  }
  return wait;
}

std::optional<std::uint64_t> TTimerSchedule::NextDue() const {
  std::optional<std::uint64_t> due;
  for (const TEntry& e : entries_)
    if (!due || e.due < *due) due = e.due;
  return due;
}

int TTimerSchedule::DeliverDue(std::uint64_t now) {
  Refresh(now);
  // The due timers are copied first, since a handler can change entries_ while this loop runs.
  std::vector<TTimer*> due;
  for (const TEntry& e : entries_)
    if (e.due <= now) due.push_back(e.timer);
  int ticks = 0;
  for (TTimer* timer : due) {
    // An earlier tick may have freed this timer (then it is no longer listed) or stopped it.
    TEntry* entry = Find(timer);
    if (entry == nullptr || !timer->Running() || timer->ComponentState().Contains(csDestroying))
      continue;
    const std::uint64_t interval = Interval(*timer);
    // The due time moves on before the tick, because the handler may free the timer and leave
    // entry dangling.
    entry->due += interval;
    // With due 1000, interval 100 and now 1350, due is first 1100, then gains 250 / 100 * 100 +
    // 100 = 300 and becomes 1400, still on the beat.
    if (entry->due <= now) entry->due += (now - entry->due) / interval * interval + interval;
    timer->Tick();
    ++ticks;
  }
  return ticks;
}

void TTimerSchedule::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // An empty revision equals no number, so the next Refresh walks the tree again.
  revision_.reset();
  if (component == root_) {
    root_ = nullptr;
    for (const TEntry& e : entries_) RemoveFreeNotification(e.timer);
    entries_.clear();
    return;
  }
  std::erase_if(entries_, [component](const TEntry& e) { return e.timer == component; });
}

}  // namespace ui
