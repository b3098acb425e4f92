// The message loop on the headless window system: ticks on the virtual clock, scripted steps,
// the demonstration's form as the window shows it, the end of a loop with nothing left to do,
// watched descriptors and synthetic input. What a window does on every window system is the
// contract's (tests/window).
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "HeadlessFixture.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "SurfaceAssert.h"
#include "ui/graphics/Color.h"

namespace headless_test {
namespace {

// Each test scripts its timers, steps or watches first and then calls Run, which returns when the
// application is terminated, its main form goes or nothing is left to wait for. Callbacks note
// what happened in local variables, and the checks follow the run. Time is virtual and jumps from
// event to event, so exact times can be compared; only the test that waits for a descriptor alone
// uses real time. What is needed from a form is copied inside a step, before the run ends and the
// form goes.
TEST_F(HeadlessTest, TicksKeepTheirBeatAndAStepComesAfterTheTicksOfItsTime) {
  auto* form = CreatePlainForm();
  std::vector<std::string> log;
  AddTimer(form, 10,
           [&](ui::TObject*) { log.push_back("tick@" + std::to_string(system->Now() / kMs)); });
  system->At(35 * kMs, [&] { log.push_back("step@35"); });
  system->At(50 * kMs, [&] { log.push_back("step@50"); });
  // The end shares 50 ms with a tick and a step, and both are still logged. The step at 35 ms does
  // not shift the beat either: the next tick comes at 40, not 45.
  EndAt(50 * kMs);
  ui::Application().Run();
  EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20", "tick@30", "step@35", "tick@40",
                                           "tick@50", "step@50"}));
}

TEST_F(HeadlessTest, TheWindowShowsWhatTheDemoFormDrew) {
  RegisterDemoClasses();
  TForm1* form = nullptr;
  ui::Application().CreateForm(form);
  ui::TSurface shown, repainted;
  system->At(1000 * kMs, [&] {
    // The window's pixels are kept before the full repaint. They were built up by many small
    // draws, and comparing them with one complete painting shows whether those draws left anything
    // stale or missing.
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

TEST_F(HeadlessTest, ALoopWithNothingLeftToHappenEnds) {
  CreatePlainForm();
  ui::Application().Run();
  EXPECT_TRUE(system->EndedIdle());
  EXPECT_EQ(system->Presents().size(), 1u);
}

// Owns both ends and closes them when it goes, so a watch on fds[0] must be removed before then.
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
  // Blocks while the pipe is empty and its writing end open, so call it only when data is known to
  // be there. It takes at most 64 bytes and gives an empty string on failure or at the end of the
  // data.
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
    // The handler removes its own watch while it is being called, after the second read.
    if (got.size() == 2) system->Unwatch(p.fds[0]);
  });
  system->At(15 * kMs, [&] { p.Write("a"); });
  system->At(32 * kMs, [&] { p.Write("b"); });
  system->At(40 * kMs, [&] { p.Write("c"); });  // no longer watched
  EndAt(50 * kMs);
  ui::Application().Run();
  // Each byte is read at the time of the step that wrote it, not at the following tick (20 or 40
  // ms).
  EXPECT_EQ(got, (std::vector<std::string>{"a@15", "b@32"}));
  // The third byte is still in the pipe, so no handler took it, and this read cannot block.
  EXPECT_EQ(p.Read(), "c");
}

// With no timer and no step left the loop waits for the descriptor, in real time: here for a
// thread that writes once the loop has begun.
TEST_F(HeadlessTest, ADescriptorAloneIsWaitedFor) {
  CreatePlainForm();
  Pipe p, begun;
  std::string got;
  system->Watch(p.fds[0], [&] {
    got = p.Read();
    ui::Application().Terminate();
  });
  system->At(0, [&] { begun.Write("go"); });
  std::thread writer([&] {
    begun.Read();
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
