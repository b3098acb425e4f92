#include "ui/forms/TimerSchedule.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "ui/forms/Timer.h"

namespace ui {
namespace {

constexpr std::uint64_t kNanosecondsPerMillisecond = 1'000'000;

std::uint64_t IntervalOf(const TTimer& timer) {
  return std::uint64_t{timer.Interval()} * kNanosecondsPerMillisecond;
}

}  // namespace

TTimerSchedule::TEntry* TTimerSchedule::Find(const TTimer* timer) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [timer](const TEntry& e) { return e.timer == timer; });
  return it == entries_.end() ? nullptr : &*it;
}

void TTimerSchedule::Started(TTimer& timer) {
  if (TEntry* known = Find(&timer))
    known->due.reset();
  else
    entries_.push_back(TEntry{&timer, std::nullopt});
}

void TTimerSchedule::Stopped(TTimer& timer) {
  std::erase_if(entries_, [&timer](const TEntry& e) { return e.timer == &timer; });
}

void TTimerSchedule::Restart() {
  for (TEntry& e : entries_) e.due.reset();
}

void TTimerSchedule::Refresh(std::uint64_t now) {
  for (TEntry& e : entries_)
    if (!e.due) e.due = now + IntervalOf(*e.timer);
}

std::optional<std::uint64_t> TTimerSchedule::WaitTime(std::uint64_t now) const {
  const std::optional<std::uint64_t> due = NextDue();
  if (!due) return std::nullopt;
  return *due > now ? *due - now : 0;
}

std::optional<std::uint64_t> TTimerSchedule::NextDue() const {
  std::optional<std::uint64_t> first;
  for (const TEntry& e : entries_)
    if (e.due && (!first || *e.due < *first)) first = e.due;
  return first;
}

int TTimerSchedule::DeliverDue(std::uint64_t now) {
  Refresh(now);
  // The timers due, noted first: a tick may start or stop timers. A round has a few at most,
  // noted without an allocation.
  std::array<TTimer*, 16> few;
  std::vector<TTimer*> many;
  std::size_t count = 0;
  for (const TEntry& e : entries_)
    if (*e.due <= now) {
      if (count < few.size()) {
        few[count++] = e.timer;
        continue;
      }
      if (many.empty()) many.assign(few.begin(), few.end());
      many.push_back(e.timer);
    }
  const std::span<TTimer* const> due =
      many.empty() ? std::span<TTimer* const>(few.data(), count) : std::span<TTimer* const>(many);
  int ticks = 0;
  for (TTimer* timer : due) {
    // An earlier tick may have freed this timer (then it is no longer listed), stopped it, or
    // begun to free the form that owns it.
    TEntry* entry = Find(timer);
    if (entry == nullptr || !entry->due || timer->ComponentState().Contains(csDestroying)) continue;
    const std::uint64_t interval = IntervalOf(*timer);
    std::uint64_t next = *entry->due + interval;
    if (next <= now) next += (now - next) / interval * interval + interval;
    entry->due = next;
    timer->Tick();
    ++ticks;
  }
  return ticks;
}

}  // namespace ui
