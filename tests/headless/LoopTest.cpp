// The message loop on the headless window system: ticks on the virtual clock, scripted steps,
// what reaches the screen and when, the end of the loop, and watched descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessFixture.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "SurfaceAssert.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Color.h"

namespace headless_test {
namespace {

TEST_F(HeadlessTest, TicksKeepTheirBeatAndAStepComesAfterTheTicksOfItsTime) {
  auto* form = CreatePlainForm();
  std::vector<std::string> log;
  AddTimer(form, 10,
           [&](ui::TObject*) { log.push_back("tick@" + std::to_string(system->Now() / kMs)); });
  system->At(35 * kMs, [&] { log.push_back("step@35"); });
  system->At(50 * kMs, [&] { log.push_back("step@50"); });
  EndAt(50 * kMs);
  ui::Application().Run();
  EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20", "tick@30", "step@35", "tick@40",
                                           "tick@50", "step@50"}));
}

class TDrawingControl : public ui::TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Draws at once, as a graph's AddValue does.
  void DrawNow(std::uint32_t colour) {
    Canvas().Brush().SetColor(static_cast<ui::TColor>(colour));
    Canvas().FillRect(ClientRect());
  }
};

TEST_F(HeadlessTest, OnePresentPerTickThatChangedSomethingAndNoneOtherwise) {
  auto* form = CreatePlainForm();
  auto* control = new TDrawingControl(form);
  control->SetParent(form);
  control->SetBounds(10, 20, 30, 5);
  int ticks = 0;
  AddTimer(form, 10, [&](ui::TObject*) {
    ++ticks;
    if (ticks % 2 == 1) control->DrawNow(0x0000FF * static_cast<std::uint32_t>(ticks));
    if (ticks == 4) form->InvalidateRect(ui::TRect{0, 0, 5, 5});
  });
  EndAt(60 * kMs + 1);
  ui::Application().Run();
  const auto& presents = system->Presents();
  ASSERT_EQ(presents.size(), 5u);
  EXPECT_EQ(presents[0].time, 0u);  // the first frame: all of it
  EXPECT_EQ(presents[0].areas, std::vector<ui::TRect>{(ui::TRect{0, 0, 200, 100})});
  const std::vector<std::uint64_t> times{10 * kMs, 30 * kMs, 40 * kMs, 50 * kMs};
  for (std::size_t i = 1; i < presents.size(); ++i) {
    EXPECT_EQ(presents[i].time, times[i - 1]);
    const ui::TRect expected = i == 3 ? ui::TRect{0, 0, 5, 5} : ui::TRect{10, 20, 40, 25};
    EXPECT_EQ(presents[i].areas, std::vector<ui::TRect>{expected}) << i;
  }
  EXPECT_EQ(system->MainWindow().pixels.Pixel(10, 20), ui::ColorToPixel(0x0000FF * 5));
}

TEST_F(HeadlessTest, TheWindowShowsWhatTheDemoFormDrew) {
  RegisterDemoClasses();
  TForm1* form = nullptr;
  ui::Application().CreateForm(form);
  ui::TSurface shown, repainted;
  system->At(1000 * kMs, [&] {
    shown = system->MainWindow().pixels;
    form->PaintArea(ui::TRect{0, 0, form->ClientWidth(), form->ClientHeight()});
    repainted = form->Surface();
    ui::Application().Terminate();
  });
  ui::Application().Run();
  EXPECT_EQ(system->MainWindow().title, "Vantrel & TileImage Example");
  EXPECT_EQ(system->MainWindow().client, (ui::TRect{335, 177, 335 + 293, 177 + 216}));
  surface_test::SaveSurface(shown, "shown");
  EXPECT_TRUE(surface_test::SameSurface(shown, repainted));
  // Each tick draws the three graphs at once: one present per tick, none in between.
  EXPECT_EQ(system->Presents().size(), 101u);
}

TEST_F(HeadlessTest, ClosingTheWindowOrFreeingTheFormEndsTheLoop) {
  struct Case {
    const char* name;
    bool free_the_form;
  };
  for (const Case c : {Case{"closed", false}, Case{"form freed", true}}) {
    SCOPED_TRACE(c.name);
    auto* form = CreatePlainForm();
    int ticks = 0;
    AddTimer(form, 10, [&](ui::TObject*) { ++ticks; });
    // The clock goes on from one run to the next.
    system->At(system->Now() + 25 * kMs, [&] {
      if (c.free_the_form)
        delete form;
      else
        system->RequestClose();
    });
    ui::Application().Run();
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(system->MainWindow().open);
    EXPECT_EQ(ui::Application().ComponentCount(), 0);
    EXPECT_FALSE(system->EndedIdle());
  }
}

TEST_F(HeadlessTest, ALoopWithNothingLeftToHappenEnds) {
  CreatePlainForm();
  ui::Application().Run();
  EXPECT_TRUE(system->EndedIdle());
  EXPECT_EQ(system->Presents().size(), 1u);
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Write(const std::string& s) const {
    EXPECT_EQ(write(fds[1], s.data(), s.size()), ssize_t(s.size()));
  }
  std::string Read() const {
    char buf[64];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
};

TEST_F(HeadlessTest, AWatchedDescriptorIsHandledInTheRoundItBecomesReadable) {
  auto* form = CreatePlainForm();
  AddTimer(form, 10, [](ui::TObject*) {});
  Pipe p;
  std::vector<std::string> got;
  system->Watch(p.fds[0], [&] {
    got.push_back(p.Read() + "@" + std::to_string(system->Now() / kMs));
    if (got.size() == 2) system->Unwatch(p.fds[0]);
  });
  system->At(15 * kMs, [&] { p.Write("a"); });
  system->At(32 * kMs, [&] { p.Write("b"); });
  system->At(40 * kMs, [&] { p.Write("c"); });  // no longer watched
  EndAt(50 * kMs);
  ui::Application().Run();
  EXPECT_EQ(got, (std::vector<std::string>{"a@15", "b@32"}));
  EXPECT_EQ(p.Read(), "c");
}

// With no timer and no step the loop waits for the descriptor, in real time.
TEST_F(HeadlessTest, ADescriptorAloneIsWaitedFor) {
  CreatePlainForm();
  Pipe p;
  std::string got;
  system->Watch(p.fds[0], [&] {
    got = p.Read();
    ui::Application().Terminate();
  });
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    p.Write("late");
  });
  ui::Application().Run();
  writer.join();
  system->Unwatch(p.fds[0]);
  EXPECT_EQ(got, "late");
  EXPECT_FALSE(system->EndedIdle());
}

TEST_F(HeadlessTest, InputReachesTheFormAndCursorShapesAreRecorded) {
  auto* form = CreatePlainForm<TInputForm>();
  std::vector<ui::TPointerMessage> pointer;
  std::vector<ui::TKeyMessage> keys;
  system->At(5 * kMs, [&] {
    system->Pointer(ui::TPointerMessage{ui::paDown, ui::mbRight, 12, 34, {ui::ssRight}, 1, 0});
    system->Type('A', {ui::ssShift});
    form->SetCursorShape(-3);
    form->SetCursorShape(0);
    pointer = form->pointer;
    keys = form->keys;
    ui::Application().Terminate();
  });
  ui::Application().Run();
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0].button, ui::mbRight);
  EXPECT_EQ(pointer[0].x, 12);
  EXPECT_EQ(pointer[0].y, 34);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].action, ui::kaDown);
  EXPECT_EQ(keys[1].action, ui::kaUp);
  EXPECT_EQ(keys[0].key, 'A');
  EXPECT_TRUE(keys[0].shift.Contains(ui::ssShift));
  EXPECT_EQ(system->Cursors(), (std::deque<ui::TCursor>{-3, 0}));
}

}  // namespace
}  // namespace headless_test
