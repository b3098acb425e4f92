/*
 * Runs a form's feed by calling its timer's Tick and checks what reaches the three graphs: one
 * sine sample per tick scrolled into the first two, and three random values written to fixed
 * entries of the third. The fixture resets the global random seed and builds a new form for each
 * test, so every sequence begins at the same point. Expected values come from tables, or from a
 * generator and a sine written out here, so that an error in the tested code is not repeated in
 * the expectation. Other tests cover the counter's wrap, a tick that fails halfway, and the sample
 * function alone over a wide range of counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Feed.h"
#include "MainForm.h"
#include "VantrelProbe.h"
#include "ctl/Vantrel.h"
#include "rtl/Random.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Timer.h"

namespace {

// An independent generator: the same recurrence, written out here.
struct ReferenceRandom {
  std::uint32_t seed = 0;
  int Next120() {
    // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on.
    seed = seed * 0x08088405u + 1u;
    // The high half of the 64-bit product scales the seed to 0..119. From seed 0 the next seeds
    // are 1 and 134775814, giving 0 and 3; less 20 these are the -20 and -17 expected of the first
    // tick.
    return static_cast<int>((std::uint64_t{seed} * 120) >> 32);
  }
};

// For counters up to two million the double computation gives the same samples (no exact
// value lies near a half), so it serves as an independent reference.
int ReferenceSample(std::int64_t counter) {
  // Counter 4 gives 100 * sin(0.4) = 38.94, rounded to 39.
  return static_cast<int>(std::lround(100.0 * std::sin(static_cast<double>(counter) / 10.0)));
}

}  // namespace

// Sets the form's tick counter, which only the feed moves.
struct TForm1Probe {
  static void SetCounter(TForm1& form, std::int32_t value) { form.FCounter = value; }
};

namespace {

class Feed : public ::testing::Test {
 protected:
  Feed() {
    // The seed is global and keeps what an earlier test left, so it goes back to 0 before any tick
    // draws.
    rtl::RandSeed = 0;
    form = CreateForm1();
  }
  void Tick() { form->Timer1->Tick(); }
  ctl::TVantrel& Newest1() { return *form->Vantrel1; }
  // New samples enter at the last shown entry, index 54 when 55 are shown. The graph must show at
  // least one value.
  std::int64_t NewestOf(const ctl::TVantrel& g) { return g.Value(g.ValuesCount() - 1); }

  std::unique_ptr<TForm1> form;
};

TEST_F(Feed, FormHoldsTheStoredValues) {
  ctl::TVantrel& v1 = *form->Vantrel1;
  ctl::TVantrel& v2 = *form->Vantrel2;
  ctl::TVantrel& v3 = *form->Vantrel3;
  EXPECT_EQ(form->Caption(), "Vantrel & TileImage Example");
  EXPECT_EQ(form->Counter(), 0);
  EXPECT_EQ(form->Timer1->Interval(), 10u);
  EXPECT_TRUE(form->Timer1->Running());
  ASSERT_NE(form->TileImage1, nullptr);
  EXPECT_EQ(form->Vantrel1->TileImage(), form->TileImage1);
  EXPECT_EQ(form->Vantrel2->TileImage(), form->TileImage1);
  EXPECT_EQ(form->Vantrel3->TileImage(), nullptr);

  EXPECT_EQ(v1.BoundsRect(), (ui::TRect{8, 24, 177, 89}));
  EXPECT_EQ(v2.BoundsRect(), (ui::TRect{208, 40, 265, 81}));
  EXPECT_EQ(v3.BoundsRect(), (ui::TRect{120, 136, 208, 201}));
  EXPECT_EQ(v1.ValuesCount(), 55);
  EXPECT_EQ(v2.ValuesCount(), 19);
  EXPECT_EQ(v3.ValuesCount(), 28);
  EXPECT_EQ(v1.Layout().ZeroLine, 32);
  EXPECT_EQ(v2.Layout().ZeroLine, 33);
  EXPECT_EQ(v3.Layout().ZeroLine, 53);
  EXPECT_EQ(v1.ValueMin(), -100);
  EXPECT_EQ(v1.LinePos(), 40);
  EXPECT_TRUE(v1.ShowLine());
  EXPECT_EQ(v1.Divisor(), 100);
  EXPECT_EQ(v2.AfterString().View(), "AfterString");
  EXPECT_EQ(v2.DescString(), "sin(x)");
  EXPECT_EQ(v2.Bevel(), ui::bvNone);
  EXPECT_EQ(v2.ViewStyle(), ctl::vsLabels);
  EXPECT_EQ(v3.Bevel(), ui::bvLowered);
  EXPECT_EQ(v3.ColorBg(), ui::clBlack);
  EXPECT_EQ(v3.ColorFg(), ui::clWhite);
  EXPECT_EQ(v3.ColorText(), ui::clRed);
  EXPECT_EQ(v3.Divisor(), 0);
  for (ctl::TVantrel* g : {&v1, &v2, &v3}) {
    // ColorText, LinePos and ShowLine draw at once while the form is built.
    EXPECT_EQ(ctl::TVantrelProbe::Drawings(*g), 3u) << g->Name();
    EXPECT_FALSE(g->ComponentState().Contains(ui::csLoading)) << g->Name();
  }
  EXPECT_EQ(v3.ValueText(ctl::vsGraph), std::nullopt);
}

struct SampleCase {
  std::int32_t counter;
  int sample;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << "counter " << c.counter;
}

class Samples : public Feed, public ::testing::WithParamInterface<SampleCase> {};

// A tick samples the counter first and advances it afterwards: set to 62, it stores round(100 *
// sin(6.2)) = -8 and leaves 63.
TEST_P(Samples, SineOfTheCounter) {
  EXPECT_EQ(FeedSample(GetParam().counter), GetParam().sample);
  TForm1Probe::SetCounter(*form, GetParam().counter);
  Tick();
  EXPECT_EQ(NewestOf(*form->Vantrel1), GetParam().sample);
  EXPECT_EQ(NewestOf(*form->Vantrel2), GetParam().sample);
  EXPECT_EQ(form->Counter(), GetParam().counter + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Samples,
    ::testing::Values(SampleCase{0, 0}, SampleCase{1, 10}, SampleCase{2, 20}, SampleCase{3, 30},
                      SampleCase{4, 39}, SampleCase{5, 48}, SampleCase{6, 56}, SampleCase{7, 64},
                      SampleCase{8, 72}, SampleCase{9, 78}, SampleCase{10, 84}, SampleCase{11, 89},
                      SampleCase{12, 93}, SampleCase{13, 96}, SampleCase{14, 99},
                      SampleCase{15, 100}, SampleCase{16, 100}, SampleCase{17, 99},
                      SampleCase{18, 97}, SampleCase{19, 95}, SampleCase{47, -100},
                      SampleCase{48, -100}, SampleCase{62, -8}, SampleCase{63, 2}));

TEST_F(Feed, FirstTicksSetTheFixedRandomValues) {
  // One row per tick; the columns are entries 5, 10 and 20, in the order in which the values are
  // drawn.
  const int expected[4][3] = {{-20, -17, 83}, {4, 12, 60}, {18, -1, 24}, {31, -11, 36}};
  for (const auto& tick : expected) {
    Tick();
    EXPECT_EQ(form->Vantrel3->Value(5), tick[0]);
    EXPECT_EQ(form->Vantrel3->Value(10), tick[1]);
    EXPECT_EQ(form->Vantrel3->Value(20), tick[2]);
  }
}

TEST_F(Feed, SecondRunRepeatsTheValues) {
  for (int i = 0; i < 3; ++i) Tick();
  const std::int64_t first = form->Vantrel3->Value(20);
  rtl::RandSeed = 0;
  // The new form is built before the assignment destroys the old one, so both exist for a moment.
  form = CreateForm1();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(form->Vantrel3->Value(20), first);
}

TEST_F(Feed, CounterWrapsAfterTheLargestValue) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The extended computation written out with the language's own constant and rounding.
  auto extended_sample = [](std::int32_t c) {
    // Multiplying by 0.1L and dividing by 10 can round differently, and at counters this large a
    // tiny difference in the argument may change the sample.
    const long double argument = static_cast<long double>(c) * 0.1L;
    return static_cast<int>(std::lrint(std::sin(argument) * 100.0L));
  };
  TForm1Probe::SetCounter(*form, kMax);
  Tick();
  EXPECT_EQ(form->Counter(), kMin);
  EXPECT_EQ(NewestOf(*form->Vantrel1), extended_sample(kMax));
  EXPECT_NEAR(static_cast<double>(static_cast<long double>(kMin) * 0.1L), -214748364.8, 1e-7);
  Tick();
  EXPECT_EQ(NewestOf(*form->Vantrel1), extended_sample(kMin));
  EXPECT_EQ(form->Counter(), kMin + 1);
}

TEST_F(Feed, ThousandTicksHoldWhatTheRulesGive) {
  // Building the form has already drawn the graphs, so only differences from these counts are
  // compared.
  const std::uint64_t drawn1 = ctl::TVantrelProbe::Drawings(*form->Vantrel1);
  const std::uint64_t drawn2 = ctl::TVantrelProbe::Drawings(*form->Vantrel2);
  const std::uint64_t drawn3 = ctl::TVantrelProbe::Drawings(*form->Vantrel3);
  constexpr int kTicks = 1000;
  for (int i = 0; i < kTicks; ++i) Tick();

  // What the ticks must have produced, worked out on their own.
  std::vector<int> samples;
  ReferenceRandom random;
  std::int64_t at[3] = {0, 0, 0};
  int changes = 0;
  for (int c = 0; c < kTicks; ++c) {
    samples.push_back(ReferenceSample(c));
    for (std::int64_t& slot : at) {
      const int r = random.Next120() - 20;
      // Starting from the stored 0, a draw equal to the entry's present value is not counted,
      // since setting it again causes no drawing.
      if (r != slot) ++changes;
      slot = r;
    }
  }

  EXPECT_EQ(form->Counter(), kTicks);
  // The last samples remain, oldest first: with 55 shown, entry 0 is samples[945] and entry 54 is
  // samples[999]. A failed ASSERT leaves only this lambda, and the test goes on.
  auto expect_scrolled = [&](const ctl::TVantrel& g, int shown) {
    ASSERT_EQ(g.ValuesCount(), shown);
    for (int i = 0; i < shown; ++i)
      ASSERT_EQ(g.Value(i), samples[kTicks - shown + i]) << g.Name() << " entry " << i;
    for (int i = shown; i < ctl::TVantrel::kStoreSize; ++i)
      ASSERT_EQ(g.Value(i), 0) << g.Name() << " entry " << i;
  };
  expect_scrolled(*form->Vantrel1, 55);
  expect_scrolled(*form->Vantrel2, 19);
  for (int i = 0; i < ctl::TVantrel::kStoreSize; ++i) {
    const std::int64_t expected = i == 5 ? at[0] : i == 10 ? at[1] : i == 20 ? at[2] : 0;
    ASSERT_EQ(form->Vantrel3->Value(i), expected) << "entry " << i;
  }
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(*form->Vantrel1) - drawn1, std::uint64_t{kTicks});
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(*form->Vantrel2) - drawn2, std::uint64_t{kTicks});
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(*form->Vantrel3) - drawn3,
            static_cast<std::uint64_t>(changes))
      << "a repeated random value draws nothing";
  // At least one draw must have repeated a value, or the count above would not show that repeats
  // are skipped.
  EXPECT_LT(changes, 3 * kTicks);
  // Equal seeds show that the feed drew as many numbers as the reference, three per tick.
  EXPECT_EQ(rtl::RandSeed, random.seed);
}

TEST_F(Feed, ErrorInAGraphSkipsTheRestOfTheTick) {
  // An empty range: the setter fails, and so does every drawing that renews the layout.
  EXPECT_ANY_THROW(form->Vantrel1->SetValueMax(-101));
  // The stored width is 177 - 8 = 169, so 170 is a real change and makes the next drawing renew
  // the layout.
  form->Vantrel1->SetWidth(170);
  std::vector<std::string> shown;
  ui::TMessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::TMessageBox& box) {
    shown.push_back(box.text);
    return ui::mrOk;
  });
  Tick();  // the timer reports what its handler raised and keeps running
  // The hook refers to the local `shown`, so it must be replaced before the test returns.
  ui::SetMessageBoxHook(previous);
  EXPECT_EQ(shown, std::vector<std::string>{"Floating point division by zero."});
  EXPECT_TRUE(form->Timer1->Running());
  EXPECT_EQ(form->Counter(), 0) << "the counter is not advanced";
  EXPECT_EQ(rtl::RandSeed, 0u) << "no random value drawn";
  EXPECT_EQ(NewestOf(*form->Vantrel2), 0);
}

}  // namespace

namespace {

TEST(FeedSample, ExtendedAndDoubleAgreeOverTheFirstTwoMillionCounters) {
  // No exact value lies near a half in this range, so an accurate extended sine must give the
  // double result everywhere; an inaccurate sine shows up as a mismatch.
  int mismatches = 0;
  for (std::int32_t c = 0; c <= 2000000; ++c)
    if (FeedSample(c) != ReferenceSample(c)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

TEST(FeedSample, StaysInRangeAcrossTheCounterRange) {
  // The step lands on both ends: 65535 * 65537 = 2^32 - 1, the distance from the smallest to the
  // largest counter. The 64-bit loop variable can pass the largest one and end the loop without
  // overflow.
  for (std::int64_t c = std::numeric_limits<std::int32_t>::min();
       c <= std::numeric_limits<std::int32_t>::max(); c += 65537) {
    const int s = FeedSample(static_cast<std::int32_t>(c));
    ASSERT_GE(s, -100) << c;
    ASSERT_LE(s, 100) << c;
  }
}

}  // namespace
