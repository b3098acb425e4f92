// The loop's view of timers, on a clock the test moves: when ticks are due, what a late loop
// gets, which timers count, and timers that change or go away during ticks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/Timer.h"
#include "ui/forms/TimerSchedule.h"

namespace {

class TimerScheduleTest : public ::testing::Test {
 protected:
  // A timer owned by `owner` (the root by default) that logs its ticks under `name`.
  ui::TTimer* AddTimer(const std::string& name, std::uint32_t interval,
                       ui::TComponent* owner = nullptr) {
    auto* timer = new ui::TTimer(owner != nullptr ? owner : &root);
    timer->SetInterval(interval);
    timer->SetOnTimer([this, name](ui::TObject*) { log.push_back(name); });
    return timer;
  }

  ui::TComponent root{nullptr};
  ui::TTimerSchedule schedule{root};
  std::vector<std::string> log;
};

TEST_F(TimerScheduleTest, TicksOneIntervalAfterBeingSeenAndEveryIntervalAfter) {
  AddTimer("a", 100);
  schedule.Refresh(1000);
  EXPECT_EQ(schedule.WaitTime(1000), 100u);
  EXPECT_EQ(schedule.DeliverDue(1099), 0);
  EXPECT_EQ(schedule.WaitTime(1099), 1u);
  EXPECT_EQ(schedule.DeliverDue(1100), 1);
  EXPECT_EQ(schedule.WaitTime(1100), 100u);
  // A little late: the next tick keeps the beat.
  EXPECT_EQ(schedule.DeliverDue(1230), 1);
  EXPECT_EQ(schedule.WaitTime(1230), 70u);
  EXPECT_EQ(log.size(), 2u);
}

// Late by many intervals (a stall), the loop gets one tick, and the next falls on the beat.
TEST_F(TimerScheduleTest, ALateLoopGetsOneTickThenTheBeatGoesOn) {
  AddTimer("a", 100);
  schedule.Refresh(0);
  EXPECT_EQ(schedule.DeliverDue(1050), 1);
  EXPECT_EQ(schedule.WaitTime(1050), 50u);
  EXPECT_EQ(schedule.NextDue(), 1100u);
  EXPECT_EQ(schedule.DeliverDue(1099), 0);
  EXPECT_EQ(schedule.DeliverDue(1100), 1);
  // Due exactly on a later beat: that beat is the one delivered.
  EXPECT_EQ(schedule.DeliverDue(1400), 1);
  EXPECT_EQ(schedule.NextDue(), 1500u);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TimerScheduleTest, AFinerClockCountsIntervalsInItsOwnUnits) {
  constexpr std::uint64_t kNanoseconds = 1'000'000;
  ui::TTimerSchedule fine(root, kNanoseconds);
  AddTimer("a", 10);
  fine.Refresh(5);
  EXPECT_EQ(fine.NextDue(), 10 * kNanoseconds + 5);
  EXPECT_EQ(fine.DeliverDue(10 * kNanoseconds + 4), 0);
  EXPECT_EQ(fine.DeliverDue(10 * kNanoseconds + 5), 1);
  EXPECT_EQ(fine.NextDue(), 20 * kNanoseconds + 5);
}

TEST_F(TimerScheduleTest, OnlyRunningTimersAreScheduledInTheTreesOrder) {
  AddTimer("disabled", 10)->SetEnabled(false);
  AddTimer("no interval", 0);
  (new ui::TTimer(&root))->SetInterval(10);  // no handler
  ui::TComponent* child = new ui::TComponent(&root);
  AddTimer("nested", 50, child);
  AddTimer("last", 50);
  schedule.Refresh(0);
  EXPECT_EQ(schedule.WaitTime(0), 50u);
  EXPECT_EQ(schedule.DeliverDue(50), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"nested", "last"}));

  ui::TComponent other(nullptr);
  ui::TTimerSchedule empty(other);
  empty.Refresh(0);
  EXPECT_EQ(empty.WaitTime(0), std::nullopt);
}

TEST_F(TimerScheduleTest, ANewIntervalOrARestartCountsFromWhenItIsSeen) {
  ui::TTimer* a = AddTimer("a", 100);
  schedule.Refresh(0);
  a->SetInterval(30);
  schedule.Refresh(50);
  EXPECT_EQ(schedule.WaitTime(50), 30u);

  a->SetEnabled(false);
  schedule.Refresh(60);
  EXPECT_EQ(schedule.WaitTime(60), std::nullopt);
  a->SetEnabled(true);
  EXPECT_EQ(schedule.DeliverDue(500), 0);
  EXPECT_EQ(schedule.WaitTime(500), 30u);
}

// Stopped and started again within its own tick, or given its handler anew, a timer counts its
// next interval from when the loop sees that, not from its old beat.
TEST_F(TimerScheduleTest, ARestartWithinATickCountsFromWhenItIsSeen) {
  ui::TTimer* a = AddTimer("a", 100);
  a->SetOnTimer([&](ui::TObject*) {
    log.push_back("a");
    a->SetEnabled(false);
    a->SetEnabled(true);
  });
  schedule.Refresh(0);
  EXPECT_EQ(schedule.DeliverDue(100), 1);
  schedule.Refresh(140);
  EXPECT_EQ(schedule.WaitTime(140), 100u) << "due at 240, not at 200";

  ui::TTimer* b = AddTimer("b", 50);
  schedule.Refresh(200);
  b->SetInterval(50);  // the same interval: no restart
  schedule.Refresh(220);
  EXPECT_EQ(schedule.WaitTime(220), 20u);
  b->SetOnTimer([](ui::TObject*) {});
  schedule.Refresh(230);
  EXPECT_EQ(schedule.WaitTime(230), 10u) << "a at 240";
  EXPECT_EQ(schedule.DeliverDue(240), 1);
  EXPECT_EQ(schedule.WaitTime(240), 40u) << "b restarted at 230, due at 280";
}

TEST_F(TimerScheduleTest, ATickThatFreesOrStopsAnotherDueTimerSkipsIt) {
  ui::TTimer* first = AddTimer("first", 10);
  ui::TTimer* freed = AddTimer("freed", 10);
  ui::TTimer* stopped = AddTimer("stopped", 10);
  AddTimer("kept", 10);
  first->SetOnTimer([&](ui::TObject*) {
    log.push_back("first");
    delete freed;
    stopped->SetEnabled(false);
  });
  schedule.Refresh(0);
  EXPECT_EQ(schedule.DeliverDue(10), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "kept"}));
}

TEST_F(TimerScheduleTest, ATickThatFreesTheWholeTreeEndsTheRound) {
  auto tree = std::make_unique<ui::TComponent>(nullptr);
  ui::TTimerSchedule own(*tree);
  ui::TTimer* first = AddTimer("first", 10, tree.get());
  AddTimer("second", 10, tree.get());
  first->SetOnTimer([&](ui::TObject*) {
    log.push_back("first");
    tree.reset();
  });
  own.Refresh(0);
  EXPECT_EQ(own.DeliverDue(10), 1);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(own.DeliverDue(20), 0);
  EXPECT_EQ(own.WaitTime(20), std::nullopt);
}

TEST_F(TimerScheduleTest, ATimerMadeByATickIsDueOneIntervalLater) {
  ui::TTimer* maker = AddTimer("maker", 10);
  maker->SetOnTimer([&](ui::TObject*) {
    log.push_back("maker");
    if (log.size() == 1) AddTimer("made", 25);
  });
  schedule.Refresh(0);
  EXPECT_EQ(schedule.DeliverDue(10), 1);
  EXPECT_EQ(schedule.DeliverDue(20), 1);  // sees "made" at 20: due at 45
  EXPECT_EQ(schedule.DeliverDue(44), 1);
  EXPECT_EQ(schedule.DeliverDue(45), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"maker", "maker", "maker", "made"}));
}

}  // namespace
