// Memory that cannot be had, in the demonstration's form: a resize to a size beyond the
// surface's limit, or one whose memory is refused, is reported as EOutOfMemory and changes
// nothing, and the next tick draws as before.
#include <gtest/gtest.h>

#include <memory>

#include "FailingMemory.h"
#include "MainForm.h"
#include "SurfaceAssert.h"
#include "VantrelProbe.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"

namespace {

TEST(FormMemory, FailedResizeLeavesTheFormAsItWasAndTheNextTickDraws) {
  rtl::RandSeed = 0;
  std::unique_ptr<TForm1> form = CreateForm1();
  form->Timer1->Tick();
  const ui::TRect bounds = form->BoundsRect();
  const ui::TSurface before = form->Surface();
  // Far beyond the limit: refused before anything is taken.
  EXPECT_THROW(form->SetBounds(bounds.Left, bounds.Top, 200000, 200000), rtl::EOutOfMemory);
  {
    // Within the limit, but the memory is not there.
    test_support::FailingPixelMemory memory;
    EXPECT_THROW(form->SetBounds(bounds.Left, bounds.Top, 800, 600), rtl::EOutOfMemory);
  }
  EXPECT_EQ(form->BoundsRect(), bounds);
  ASSERT_EQ(form->Surface().Width(), before.Width());
  ASSERT_EQ(form->Surface().Height(), before.Height());
  EXPECT_TRUE(surface_test::SameSurface(form->Surface(), before));
  const std::uint64_t drawings = ctl::TVantrelProbe::Drawings(*form->Vantrel1);
  form->Timer1->Tick();
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(*form->Vantrel1), drawings + 1);
  EXPECT_FALSE(surface_test::SameSurface(form->Surface(), before)) << "the tick drew";
}

}  // namespace
