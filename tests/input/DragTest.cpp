// Drag and drop inside a form: a graph dragged from its OnMouseDown (BeginDrag), a target that
// accepts and one that refuses, with every event in order and the pointer's shape; Escape and
// a right press cancel; DragMode dmAutomatic starts the drag at the press.
#include <functional>
#include <string>
#include <vector>

#include "InputFixture.h"

namespace input_test {
namespace {

using ui::paDown;
using ui::paMove;
using ui::paUp;
using Log = std::vector<std::string>;

// Both helpers set handlers on the form's present controls, so they have to be called again after
// each BuildForm. The handlers write into the same log as the other events, which is what lets the
// tests compare the whole order.
class DragTest : public InputTest {
 protected:
  // The strip accepts the graph from x 120 on; the form refuses everything.
  void Targets() {
    // Makes a handler for one target: the flag is fixed when it is made, while the position is
    // judged at each call.
    auto over = [this](bool accepts_right) {
      return [this, accepts_right](ui::TObject* sender, ui::TObject* source, int x, int y,
                                   ui::TDragState state, bool& accept) {
        auto* s = static_cast<ui::TComponent*>(sender);
        log.push_back(s->Name() + " DragOver " + static_cast<ui::TComponent*>(source)->Name() +
                      " " + std::to_string(x) + "," + std::to_string(y) + " " +
                      DragStateText(state));
        // For the strip 150 and 160 are accepted and 115 is refused; for the form the flag is
        // false, so no x is accepted.
        accept = accepts_right && x >= 120;
      };
    };
    tiles->OnDragOver = over(true);
    form->OnDragOver = over(false);
  }
  void DragFromMouseDown(bool immediate) {
    graph->OnMouseDown = [this, immediate](ui::TObject*, ui::TMouseButton, ui::TShiftState, int x,
                                           int y) {
      // Logged before BeginDrag, because an immediate drag starts inside that call and its
      // StartDrag entry must come second.
      log.push_back("Graph MouseDown " + std::to_string(x) + "," + std::to_string(y));
      // With immediate false the drag waits until the pointer has moved far enough, 5 pixels being
      // the threshold; with true it starts within the press.
      graph->BeginDrag(immediate, 5);
    };
  }
};

// The shift state while the left button is held. Releases and plain moves leave it out, hence the
// [] in their log entries.
const ui::TShiftState kLeft{ui::ssLeft};

TEST_F(DragTest, AGraphDraggedOntoATargetThatAcceptsOrRefuses) {
  struct Case {
    const char* name;
    bool immediate;
    // A function, so that the messages are made inside the step and not while the table is built.
    std::function<std::vector<ui::TPointerMessage>()> messages;
    std::function<void()> then;  // after the messages, in the same step
    Log expected;
    std::vector<ui::TCursor> cursors;
  };
  // What the first four messages of path() log. The graph's corner is at 20,10 on the form, so
  // 30,20 becomes 10,10 and 32,21 becomes 12,11. The move to 36,20 starts the drag and is no
  // longer logged as a MouseMove.
  const Log start = {"Graph MouseMove [] 10,10", "Graph MouseDown 10,10",
                     "Graph MouseMove [ssLeft] 12,11", "Graph StartDrag"};
  // The pointer first reaches the strip at 150, where it accepts; x_end then decides whether it
  // still does, as at 160, or not, as at 115.
  auto path = [](int x_end) {
    return std::vector<ui::TPointerMessage>{
        At(paMove, 30, 20),
        At(paDown, 30, 20, ui::mbLeft, kLeft),
        At(paMove, 32, 21, ui::mbLeft, kLeft),  // below the threshold: an ordinary move
        At(paMove, 36, 20, ui::mbLeft, kLeft),  // 6 pixels: the drag begins, over the graph
        At(paMove, 150, 30, ui::mbLeft, kLeft),
        At(paMove, x_end, 30, ui::mbLeft, kLeft)};
  };
  auto with = [](std::vector<ui::TPointerMessage> a, std::vector<ui::TPointerMessage> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Takes the first log by value, so that start stays unchanged for the next case.
  auto cat = [](Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"dropped where the target accepts",
       false,
       [&] {
         // The move after the release shows that ordinary mouse events are back once the drag has
         // ended.
         return with(path(160), {At(paUp, 160, 30), At(paMove, 150, 30)});
       },
       nullptr,
       cat(start,
           {"Tiles DragOver Graph 150,30 dsDragEnter", "Tiles DragOver Graph 160,30 dsDragMove",
            "Tiles DragOver Graph 160,30 dsDragLeave", "Tiles DragDrop Graph 160,30",
            "Graph EndDrag Tiles 160,30", "Tiles MouseMove [] 150,30"}),
       {ui::crNoDrop, ui::crDrag, ui::crDefault}},
      {"dropped where it refuses, then on the form",
       false,
       [&] {
         // Where nothing accepts, no DragDrop comes and EndDrag gets nil with the place in the
         // graph's own coordinates: 190,90 less 20,10 is 170,80. After an accepted drop it gets
         // the target's coordinates instead. The refusing strip and the refusing form want the
         // same shape, so crNoDrop is recorded once for both.
         return with(path(115), {At(paMove, 190, 90, ui::mbLeft, kLeft), At(paUp, 190, 90)});
       },
       nullptr,
       cat(start,
           {"Tiles DragOver Graph 150,30 dsDragEnter", "Tiles DragOver Graph 115,30 dsDragMove",
            "Tiles DragOver Graph 190,90 dsDragLeave", "Form DragOver Graph 190,90 dsDragEnter",
            "Form DragOver Graph 190,90 dsDragLeave", "Graph EndDrag nil 170,80"}),
       {ui::crNoDrop, ui::crDrag, ui::crNoDrop, ui::crDefault}},
      {"Escape cancels",
       false,
       [&] { return path(160); },
       [this] { system->Type(ui::VK_ESCAPE); },
       cat(start,
           {"Tiles DragOver Graph 150,30 dsDragEnter", "Tiles DragOver Graph 160,30 dsDragMove",
            "Tiles DragOver Graph 160,30 dsDragLeave", "Graph EndDrag nil 140,20"}),
       {ui::crNoDrop, ui::crDrag, ui::crDefault}},
      {"a right press cancels",
       false,
       [&] {
         // The left button is still held here. The right press is used up by the cancel: no
         // MouseDown is logged for it, and the target hears a leave but no drop.
         return with(path(160), {At(paDown, 160, 30, ui::mbRight, {ui::ssLeft, ui::ssRight})});
       },
       nullptr,
       cat(start,
           {"Tiles DragOver Graph 150,30 dsDragEnter", "Tiles DragOver Graph 160,30 dsDragMove",
            "Tiles DragOver Graph 160,30 dsDragLeave", "Graph EndDrag nil 140,20"}),
       {ui::crNoDrop, ui::crDrag, ui::crDefault}},
      {"released before the threshold: no drag, a click",
       false,
       [&] {
         // The pointer moves only 2 pixels across and 1 down, so the waiting drag never starts:
         // the click and the MouseUp come as usual and no shape is asked for.
         return std::vector<ui::TPointerMessage>{At(paDown, 30, 20, ui::mbLeft, kLeft),
                                                 At(paMove, 32, 21, ui::mbLeft, kLeft),
                                                 At(paUp, 32, 21)};
       },
       nullptr,
       {"Graph MouseDown 10,10", "Graph MouseMove [ssLeft] 12,11", "Graph Click",
        "Graph MouseUp mbLeft [] 12,11"},
       {}},
      {"begun at once: the target under the pointer hears of it in the press",
       true,
       [&] {
         return std::vector<ui::TPointerMessage>{At(paDown, 30, 20, ui::mbLeft, kLeft),
                                                 At(paMove, 130, 30, ui::mbLeft, kLeft),
                                                 At(paUp, 130, 30)};
       },
       nullptr,
       {"Graph MouseDown 10,10", "Graph StartDrag", "Tiles DragOver Graph 130,30 dsDragEnter",
        "Tiles DragOver Graph 130,30 dsDragLeave", "Tiles DragDrop Graph 130,30",
        "Graph EndDrag Tiles 130,30"},
       {ui::crNoDrop, ui::crDrag, ui::crDefault}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    Targets();
    DragFromMouseDown(c.immediate);
    // The window system's list of shapes runs on through all the cases, so the count so far marks
    // where this case begins.
    const std::size_t cursors_before = system->Cursors().size();
    RunSteps({[&] {
      Send(c.messages());
      if (c.then) c.then();
      // Asked in the same step as the messages, so the drag must be over by the time they are
      // handled, not some time later.
      log.push_back(graph->Dragging() ? "still dragging" : "not dragging");
    }});
    EXPECT_EQ(log, cat(c.expected, {"not dragging"}));
    const std::vector<ui::TCursor> cursors(system->Cursors().begin() + cursors_before,
                                           system->Cursors().end());
    EXPECT_EQ(cursors, c.cursors);
  }
}

// The strip is both source and target here, and accepts itself because 150 and 152 are at least
// 120. No MouseDown, Click or MouseUp is logged, and the drag does not wait for a threshold: the
// pointer moves only 2 pixels.
TEST_F(DragTest, AutomaticDragModeStartsTheDragAtThePressInsteadOfTheMouseEvents) {
  Targets();
  tiles->SetDragMode(ui::dmAutomatic);
  // Takes the place of crDrag while the target accepts, so crHandPoint is the one shape recorded
  // before crDefault.
  tiles->SetDragCursor(ui::crHandPoint);
  RunSteps({[&] {
    Send({At(paDown, 150, 30, ui::mbLeft, kLeft), At(paMove, 152, 30, ui::mbLeft, kLeft),
          At(paUp, 152, 30), At(paMove, 150, 30)});
  }});
  EXPECT_EQ(log, (Log{"Tiles StartDrag", "Tiles DragOver Tiles 150,30 dsDragEnter",
                      "Tiles DragOver Tiles 152,30 dsDragMove",
                      "Tiles DragOver Tiles 152,30 dsDragLeave", "Tiles DragDrop Tiles 152,30",
                      "Tiles EndDrag Tiles 152,30", "Tiles MouseMove [] 150,30"}));
  EXPECT_EQ(system->Cursors(), (std::deque<ui::TCursor>{ui::crHandPoint, ui::crDefault}));
}

TEST_F(DragTest, ASourceFreedDuringItsDragEndsItQuietly) {
  Targets();
  DragFromMouseDown(true);
  tiles->OnDragDrop = [this](ui::TObject*, ui::TObject*, int, int) {
    log.push_back("Tiles DragDrop: frees the graph");
    // The source goes while its own drop is being handled. From here on graph points to a deleted
    // object, so neither this test nor the step may use it again.
    delete graph;
  };
  RunSteps({[&] {
    Send({At(paDown, 30, 20, ui::mbLeft, kLeft), At(paMove, 150, 30, ui::mbLeft, kLeft),
          At(paUp, 150, 30), At(paMove, 150, 31)});
  }});
  // No EndDrag entry follows the drop, as the control that would receive it is gone, and the next
  // move reaches the strip as an ordinary one.
  EXPECT_EQ(log, (Log{"Graph MouseDown 10,10", "Graph StartDrag",
                      "Tiles DragOver Graph 150,30 dsDragEnter",
                      "Tiles DragOver Graph 150,30 dsDragLeave", "Tiles DragDrop: frees the graph",
                      "Tiles MouseMove [] 150,31"}));
  // The drag operation must not keep a pointer to the deleted graph.
  EXPECT_EQ(ui::TDragOperation::Current().Source(), nullptr);
}

}  // namespace
}  // namespace input_test
