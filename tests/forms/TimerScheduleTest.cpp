// The loop's view of timers, on a clock the test moves: when ticks are due, what a late loop
// gets, which timers count, and timers that change or go away during ticks. Timers register
// with the application's schedule as they start and stop.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/forms/TimerSchedule.h"

namespace {

// The schedule counts nanoseconds; the cases are written in milliseconds.
constexpr std::uint64_t ms(std::uint64_t n) {
  return n * 1'000'000;
}
std::optional<std::uint64_t> ms(std::optional<std::uint64_t> n) {
  return n ? std::optional(*n / ms(1)) : std::nullopt;
}

class TimerScheduleTest : public ::testing::Test {
 protected:
  // No timer of another test is left running.
  void SetUp() override { ASSERT_EQ(schedule.NextDue(), std::nullopt); }

  // A timer owned by `owner` (the root by default) that logs its ticks under `name`.
  ui::TTimer* AddTimer(const std::string& name, std::uint32_t interval,
                       ui::TComponent* owner = nullptr) {
    auto* timer = new ui::TTimer(owner != nullptr ? owner : &root);
    timer->SetInterval(interval);
    timer->SetOnTimer([this, name](ui::TObject*) { log.push_back(name); });
    return timer;
  }
  // The time until the next tick, in milliseconds.
  std::optional<std::uint64_t> Wait(std::uint64_t now_ms) {
    return ms(schedule.WaitTime(ms(now_ms)));
  }
  int Deliver(std::uint64_t now_ms) { return schedule.DeliverDue(ms(now_ms)); }
  void Refresh(std::uint64_t now_ms) { schedule.Refresh(ms(now_ms)); }

  ui::TTimerSchedule& schedule = ui::Application().Timers();
  ui::TComponent root{nullptr};
  std::vector<std::string> log;
};

TEST_F(TimerScheduleTest, TicksOneIntervalAfterBeingSeenAndEveryIntervalAfter) {
  AddTimer("a", 100);
  Refresh(1000);
  EXPECT_EQ(Wait(1000), 100u);
  EXPECT_EQ(Deliver(1099), 0);
  EXPECT_EQ(Wait(1099), 1u);
  EXPECT_EQ(Deliver(1100), 1);
  EXPECT_EQ(Wait(1100), 100u);
  // A little late: the next tick keeps the beat.
  EXPECT_EQ(Deliver(1230), 1);
  EXPECT_EQ(Wait(1230), 70u);
  EXPECT_EQ(log.size(), 2u);
}

// Late by many intervals (a stall), the loop gets one tick, and the next falls on the beat.
TEST_F(TimerScheduleTest, ALateLoopGetsOneTickThenTheBeatGoesOn) {
  AddTimer("a", 100);
  Refresh(0);
  EXPECT_EQ(Deliver(1050), 1);
  EXPECT_EQ(Wait(1050), 50u);
  EXPECT_EQ(ms(schedule.NextDue()), 1100u);
  EXPECT_EQ(Deliver(1099), 0);
  EXPECT_EQ(Deliver(1100), 1);
  // Due exactly on a later beat: that beat is the one delivered.
  EXPECT_EQ(Deliver(1400), 1);
  EXPECT_EQ(ms(schedule.NextDue()), 1500u);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TimerScheduleTest, CountsNanosecondsOnTheLoopsClock) {
  AddTimer("a", 10);
  schedule.Refresh(5);
  EXPECT_EQ(schedule.NextDue(), ms(10) + 5);
  EXPECT_EQ(schedule.DeliverDue(ms(10) + 4), 0);
  EXPECT_EQ(schedule.DeliverDue(ms(10) + 5), 1);
  EXPECT_EQ(schedule.NextDue(), ms(20) + 5);
}

TEST_F(TimerScheduleTest, OnlyRunningTimersAreScheduledInTheOrderTheyStarted) {
  AddTimer("disabled", 10)->SetEnabled(false);
  AddTimer("no interval", 0);
  (new ui::TTimer(&root))->SetInterval(10);  // no handler
  ui::TComponent* child = new ui::TComponent(&root);
  AddTimer("nested", 50, child);
  AddTimer("last", 50);
  Refresh(0);
  EXPECT_EQ(Wait(0), 50u);
  EXPECT_EQ(Deliver(50), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"nested", "last"}));
}

TEST_F(TimerScheduleTest, ANewIntervalOrARestartCountsFromWhenItIsSeen) {
  ui::TTimer* a = AddTimer("a", 100);
  Refresh(0);
  a->SetInterval(30);
  Refresh(50);
  EXPECT_EQ(Wait(50), 30u);

  a->SetEnabled(false);
  Refresh(60);
  EXPECT_EQ(Wait(60), std::nullopt);
  a->SetEnabled(true);
  EXPECT_EQ(Deliver(500), 0);
  EXPECT_EQ(Wait(500), 30u);
}

// A loop that begins counts every running timer from its own clock's first look.
TEST_F(TimerScheduleTest, ARestartCountsEveryTimerFromTheNextLook) {
  AddTimer("a", 100);
  AddTimer("b", 30);
  Refresh(5000);
  schedule.Restart();
  EXPECT_EQ(schedule.NextDue(), std::nullopt) << "not yet seen";
  Refresh(0);
  EXPECT_EQ(Wait(0), 30u);
  EXPECT_EQ(Deliver(99), 1) << "b, once: late ticks are not made up for";
  EXPECT_EQ(log, std::vector<std::string>{"b"});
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
  Refresh(0);
  EXPECT_EQ(Deliver(100), 1);
  Refresh(140);
  EXPECT_EQ(Wait(140), 100u) << "due at 240, not at 200";

  ui::TTimer* b = AddTimer("b", 50);
  Refresh(200);
  b->SetInterval(50);  // the same interval: no restart
  Refresh(220);
  EXPECT_EQ(Wait(220), 20u);
  b->SetOnTimer([](ui::TObject*) {});
  Refresh(230);
  EXPECT_EQ(Wait(230), 10u) << "a at 240";
  EXPECT_EQ(Deliver(240), 1);
  EXPECT_EQ(Wait(240), 40u) << "b restarted at 230, due at 280";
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
  Refresh(0);
  EXPECT_EQ(Deliver(10), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "kept"}));
}

TEST_F(TimerScheduleTest, ATickThatFreesTheWholeTreeEndsTheRound) {
  auto tree = std::make_unique<ui::TComponent>(nullptr);
  ui::TTimer* first = AddTimer("first", 10, tree.get());
  AddTimer("second", 10, tree.get());
  first->SetOnTimer([&](ui::TObject*) {
    log.push_back("first");
    tree.reset();
  });
  Refresh(0);
  EXPECT_EQ(Deliver(10), 1);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(Deliver(20), 0);
  EXPECT_EQ(Wait(20), std::nullopt);
}

TEST_F(TimerScheduleTest, ATimerMadeByATickIsDueOneIntervalLater) {
  ui::TTimer* maker = AddTimer("maker", 10);
  maker->SetOnTimer([&](ui::TObject*) {
    log.push_back("maker");
    if (log.size() == 1) AddTimer("made", 25);
  });
  Refresh(0);
  EXPECT_EQ(Deliver(10), 1);
  EXPECT_EQ(Deliver(20), 1);  // sees "made" at 20: due at 45
  EXPECT_EQ(Deliver(44), 1);
  EXPECT_EQ(Deliver(45), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"maker", "maker", "maker", "made"}));
}

// More timers due at once than a round usually has: each ticks once, in the order they started.
TEST_F(TimerScheduleTest, ManyTimersDueTogetherEachTickOnceInOrder) {
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    AddTimer(std::to_string(i), 10);
    expected.push_back(std::to_string(i));
  }
  Refresh(0);
  EXPECT_EQ(Deliver(10), 40);
  EXPECT_EQ(log, expected);
}

}  // namespace
