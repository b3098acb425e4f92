// Forms with the pointer's parts: a popup menu with nested items that reads, writes and
// converts; PopupMenu references; mouse and drag events bound to published methods of their
// own signatures, and a method of another signature refused with a clear message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctl/Registration.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Drag.h"
#include "ui/forms/Form.h"
#include "ui/menus/PopupMenu.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormWriter.h"
#include "ui/streaming/StandardClasses.h"
#include "ui/streaming/TextForm.h"

namespace {

using Log = std::vector<std::string>;

// Each handler writes its name and the arguments it received to the form's own log, so one
// comparison checks which methods ran, in what order and with which values. The loader fills the
// component pointers by name, and the form owns the components.
class TPointerForm : public ui::TForm {
 public:
  using TForm::TForm;
  std::string_view ClassName() const override { return "TPointerForm"; }

  ctl::TTileImage* TileImage1 = nullptr;
  ctl::TVantrel* Vantrel1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  // A menu item gets its field just as a control does, although it stands inside PopupMenu1 in the
  // description.
  ui::TMenuItem* Bevel1 = nullptr;

  void TileImage1Click(ui::TObject*) { log.push_back("TileImage1Click"); }
  void TileImage1DragOver(ui::TObject*, ui::TObject* source, int x, int y, ui::TDragState,
                          bool& accept) {
    log.push_back("TileImage1DragOver " + Name(source) + " " + std::to_string(x) + "," +
                  std::to_string(y));
    // accept is a reference, so this answer reaches the caller: DragOver on the tile image returns
    // false because of it.
    accept = false;
  }
  void TileImage1DragDrop(ui::TObject*, ui::TObject* source, int, int) {
    log.push_back("TileImage1DragDrop " + Name(source));
  }
  void Vantrel1MouseDown(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift, int x,
                         int y) {
    log.push_back("Vantrel1MouseDown " + Name(sender) + " " +
                  std::to_string(static_cast<int>(button)) + " " + std::to_string(shift.Bits()) +
                  " " + std::to_string(x) + "," + std::to_string(y));
  }
  void Vantrel1MouseMove(ui::TObject*, ui::TShiftState, int x, int y) {
    log.push_back("Vantrel1MouseMove " + std::to_string(x) + "," + std::to_string(y));
  }
  // The drag object comes in by reference and a handler could replace it. This one just logs
  // whether it arrived null and leaves it alone.
  void Vantrel1StartDrag(ui::TObject*, ui::TDragObject*& drag_object) {
    log.push_back(std::string("Vantrel1StartDrag ") + (drag_object == nullptr ? "nil" : "set"));
  }
  // Has the same parameter types as TileImage1DragDrop. The two cannot be told apart by signature,
  // which is why the refusal messages speak of "Source/Target".
  void Vantrel1EndDrag(ui::TObject*, ui::TObject* target, int, int) {
    log.push_back("Vantrel1EndDrag " + Name(target));
  }
  void MenuClick(ui::TObject* sender) { log.push_back("MenuClick " + Name(sender)); }

  Log log;

 private:
  // dynamic_cast turns a null pointer into null, so a missing object and one that is no component
  // both give "nil". Within this class the function hides the component's own Name(), which is
  // therefore not reachable directly through a TPointerForm.
  static std::string Name(ui::TObject* o) {
    auto* c = dynamic_cast<ui::TComponent*>(o);
    return c != nullptr ? c->Name() : "nil";
  }
};

// Each Method call takes the handler with its own parameter list. The loader can thus compare it
// with what an event needs and refuse a mismatch by name, instead of calling it with wrong
// arguments.
void RegisterPointerForm() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  ui::TClassBuilder<TPointerForm>("TPointerForm", "TForm")
      .Field<ctl::TTileImage>("TileImage1", &TPointerForm::TileImage1)
      .Field<ctl::TVantrel>("Vantrel1", &TPointerForm::Vantrel1)
      .Field<ui::TPopupMenu>("PopupMenu1", &TPointerForm::PopupMenu1)
      .Field<ui::TMenuItem>("Bevel1", &TPointerForm::Bevel1)
      .Method("TileImage1Click", &TPointerForm::TileImage1Click)
      .Method("TileImage1DragOver", &TPointerForm::TileImage1DragOver)
      .Method("TileImage1DragDrop", &TPointerForm::TileImage1DragDrop)
      .Method("Vantrel1MouseDown", &TPointerForm::Vantrel1MouseDown)
      .Method("Vantrel1MouseMove", &TPointerForm::Vantrel1MouseMove)
      .Method("Vantrel1StartDrag", &TPointerForm::Vantrel1StartDrag)
      .Method("Vantrel1EndDrag", &TPointerForm::Vantrel1EndDrag)
      .Method("MenuClick", &TPointerForm::MenuClick);
}

// In the writer's order, so that the saved form reads back as this very text.
const char kPointerForm[] = R"(object PointerForm: TPointerForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  Caption = 'Pointer'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PopupMenu = PopupMenu1
  ShowHint = True
  PixelsPerInch = 96
  TextHeight = 13
  object TileImage1: TTileImage
    Left = 0
    Top = 0
    Width = 292
    Height = 100
    Cursor = crHandPoint
    Hint = 'Tiles|The tile strip'
    DragMode = dmAutomatic
    PopupMenu = PopupMenu1
    OnClick = TileImage1Click
    OnDragDrop = TileImage1DragDrop
    OnDragOver = TileImage1DragOver
    TileImage = False
  end
  object Vantrel1: TVantrel
    Left = 8
    Top = 8
    Width = 88
    Height = 65
    Hint = 'Graph'
    BetweenSpace = 3
    Bevel = bvRaised
    ColorBg = clBtnFace
    ColorFg = clRed
    ColorText = clWindowText
    DispUpper = True
    DispAfter = True
    Divisor = 1
    LinePos = 0
    ParentShowHint = False
    PopupMenu = PopupMenu1
    ShowHint = False
    ShowLine = False
    ValueMax = 100
    ValueMin = -20
    ViewStyle = vsGraph
    OnEndDrag = Vantrel1EndDrag
    OnMouseDown = Vantrel1MouseDown
    OnMouseMove = Vantrel1MouseMove
    OnStartDrag = Vantrel1StartDrag
  end
  object PopupMenu1: TPopupMenu
    Alignment = paRight
    Left = 200
    Top = 8
    object Bars1: TMenuItem
      Caption = '&Bars'
      Checked = True
      ShortCut = 16450
      OnClick = MenuClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Bevel1: TMenuItem
      Caption = 'B&evel'
      object Raised1: TMenuItem
        Caption = '&Raised'
        Default = True
        OnClick = MenuClick
      end
      object Lowered1: TMenuItem
        Caption = '&Lowered'
        Enabled = False
        Visible = False
      end
    end
  end
end
)";

class PointerForm : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPointerForm(); }
};

TEST_F(PointerForm, APopupMenuWithNestedItemsReadsWritesAndConverts) {
  TPointerForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kPointerForm));
  ASSERT_NE(form.PopupMenu1, nullptr);
  ui::TMenuItem* items = form.PopupMenu1->Items();
  // Three items stand directly in the menu: Bars1, N1 and Bevel1. Raised1 and Lowered1 count as
  // items of Bevel1.
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(form.PopupMenu1->Alignment(), ui::paRight);
  // AutoPopup has no line in the description, so this checks the default.
  EXPECT_TRUE(form.PopupMenu1->AutoPopup());
  ui::TMenuItem* bars = items->Items(0);
  EXPECT_EQ(bars->Name(), "Bars1");
  EXPECT_TRUE(bars->Checked());
  // 16450 is 16384 + 66. The 66 is the character code of B, and the rest stands for the Ctrl key.
  EXPECT_EQ(ui::ShortCutToText(bars->ShortCut()), "Ctrl+B");
  EXPECT_TRUE(items->Items(1)->IsLine());
  ASSERT_EQ(form.Bevel1, items->Items(2));
  ASSERT_EQ(form.Bevel1->Count(), 2);
  EXPECT_TRUE(form.Bevel1->Items(0)->Default());
  EXPECT_FALSE(form.Bevel1->Items(1)->Enabled());
  EXPECT_FALSE(form.Bevel1->Items(1)->Visible());
  EXPECT_EQ(form.Bevel1->Items(1)->Parent(), form.Bevel1);
  EXPECT_EQ(items->Items(0)->Owner(), &form) << "items are the form's components";
  // Both items share MenuClick, so the log can tell them apart only by the sender, which has to be
  // the clicked item.
  bars->Click();
  form.Bevel1->Items(0)->Click();
  EXPECT_EQ(form.log, (Log{"MenuClick Bars1", "MenuClick Raised1"}));

  EXPECT_EQ(form.PopupMenu(), form.PopupMenu1);
  EXPECT_EQ(form.TileImage1->PopupMenu(), form.PopupMenu1);
  EXPECT_EQ(form.Vantrel1->PopupMenu(), form.PopupMenu1);
  EXPECT_TRUE(form.ShowHint());
  EXPECT_TRUE(form.TileImage1->ShowHint()) << "from the form through ParentShowHint";
  EXPECT_FALSE(form.Vantrel1->ShowHint());
  EXPECT_EQ(form.TileImage1->Cursor(), ui::crHandPoint);
  EXPECT_EQ(form.TileImage1->DragMode(), ui::dmAutomatic);

  // The form owns the items, yet they must be written inside their menu or parent item and not as
  // direct children of the form. Equality with the source text checks that too.
  EXPECT_EQ(ui::WriteTextForm(ui::SaveFormTree(form)), kPointerForm);
  // Text to binary and back, through the converter's path, gives the same text again.
  const std::vector<std::uint8_t> binary = ui::WriteBinaryForm(ui::ReadTextForm(kPointerForm));
  // No form is created here: the text becomes a tree, the tree becomes bytes, and back again. A
  // difference would thus lie in the formats and not in loading or saving objects.
  EXPECT_EQ(ui::WriteTextForm(ui::ReadBinaryForm(binary)), kPointerForm);
  TPointerForm from_binary(nullptr);
  ui::LoadForm(from_binary, binary);
  EXPECT_EQ(ui::SaveForm(from_binary), binary);
}

TEST_F(PointerForm, ItemsAreWrittenInTheirMenusOrder) {
  TPointerForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kPointerForm));
  ui::TMenuItem* items = form.PopupMenu1->Items();
  ui::TMenuItem* bars = items->Items(0);
  // Remove takes the item out of the menu without freeing it, so it can be added again at the end.
  // The order is then N1, Bevel1, Bars1.
  items->Remove(bars);
  items->Add(bars);
  // The form owns the new item, so the test does not delete it. Insert at 0 gives Added1, N1,
  // Bevel1, Bars1: the item created last comes first, so writing in order of creation would fail
  // the test.
  auto* added = new ui::TMenuItem(&form);
  added->SetName("Added1");
  added->SetCaption("&Added");
  items->Insert(0, added);
  const std::string text = ui::WriteTextForm(ui::SaveFormTree(form));
  TPointerForm again(nullptr);
  ui::LoadForm(again, ui::ReadTextForm(text));
  std::vector<std::string> names;
  for (int i = 0; i < again.PopupMenu1->Items()->Count(); ++i)
    names.push_back(again.PopupMenu1->Items()->Items(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Added1", "N1", "Bevel1", "Bars1"}));
}

TEST_F(PointerForm, HandlersOfTheEventsOwnSignatureRunWithTheirArguments) {
  TPointerForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kPointerForm));
  ctl::TVantrel& g = *form.Vantrel1;
  // The calls go straight to the controls' event methods with different numbers for each event, so
  // swapped or lost arguments would show in the log.
  g.MouseDown(ui::mbRight, {ui::ssRight, ui::ssShift}, 3, 4);
  g.MouseMove({}, 5, 6);
  ui::TDragObject* object = nullptr;
  g.DoStartDrag(object);
  EXPECT_FALSE(form.TileImage1->DragOver(&g, 7, 8, ui::dsDragEnter)) << "the handler refused";
  form.TileImage1->DragDrop(&g, 7, 8);
  g.DoEndDrag(form.TileImage1, 7, 8);
  form.TileImage1->Click();
  // The expected bits are computed from the same set, so the test does not depend on how the shift
  // states are numbered. The button is compared as the number 1.
  const ui::TShiftState shift{ui::ssRight, ui::ssShift};
  EXPECT_EQ(form.log, (Log{"Vantrel1MouseDown Vantrel1 1 " + std::to_string(shift.Bits()) + " 3,4",
                           "Vantrel1MouseMove 5,6", "Vantrel1StartDrag nil",
                           "TileImage1DragOver Vantrel1 7,8", "TileImage1DragDrop Vantrel1",
                           "Vantrel1EndDrag TileImage1", "TileImage1Click"}));
}

TEST_F(PointerForm, AMethodOfAnotherSignatureIsRefusedNamingBoth) {
  struct Case {
    const char* property;
    const char* method;
    const char* message;
  };
  // Each method exists and is published, so the name is found and the signature alone is at fault.
  // The expected message names both parameter lists.
  const Case cases[] = {
      {"OnMouseDown", "TileImage1Click",
       "Error reading PointerForm.Vantrel1.OnMouseDown: method TileImage1Click of TPointerForm "
       "takes (Sender: TObject), but OnMouseDown needs a handler of (Sender: TObject; Button: "
       "TMouseButton; Shift: TShiftState; X, Y: Integer)"},
      {"OnMouseMove", "Vantrel1MouseDown",
       "Error reading PointerForm.Vantrel1.OnMouseMove: method Vantrel1MouseDown of TPointerForm "
       "takes (Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer), but "
       "OnMouseMove needs a handler of (Sender: TObject; Shift: TShiftState; X, Y: Integer)"},
      {"OnStartDrag", "Vantrel1EndDrag",
       "Error reading PointerForm.Vantrel1.OnStartDrag: method Vantrel1EndDrag of TPointerForm "
       "takes (Sender, Source/Target: TObject; X, Y: Integer), but OnStartDrag needs a handler "
       "of (Sender: TObject; var DragObject: TDragObject)"},
      {"OnDragOver", "TileImage1DragDrop",
       "Error reading PointerForm.Vantrel1.OnDragOver: method TileImage1DragDrop of TPointerForm "
       "takes (Sender, Source/Target: TObject; X, Y: Integer), but OnDragOver needs a handler of "
       "(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    std::string text = kPointerForm;
    const std::string anchor = "    OnEndDrag = Vantrel1EndDrag\n";
    // Puts the wrong binding in place of the first event line of Vantrel1, so it is met before
    // that object's other events. The anchor must match kPointerForm exactly: if it is not found,
    // replace throws std::out_of_range.
    text.replace(text.find(anchor), anchor.size(),
                 std::string("    ") + c.property + " = " + c.method + "\n");
    TPointerForm form(nullptr);
    try {
      ui::LoadForm(form, ui::ReadTextForm(text));
      ADD_FAILURE() << "loaded";
    } catch (const rtl::EReadError& e) {
      const std::string m = e.Message();
      // Cuts off the line number, so that edits to kPointerForm do not affect the messages, and
      // compares the rest in full.
      EXPECT_EQ(m.substr(0, m.find(" at line")), c.message);
    }
    EXPECT_EQ(form.ComponentCount(), 0) << "nothing is left behind";
  }
}

TEST_F(PointerForm, TheTileImagePublishesThePaintBoxsPopupMenuInItsPlace) {
  std::vector<std::string> names;
  for (const ui::TPropInfo* p : ui::GetClassInfo("TTileImage").Properties())
    names.push_back(p->name);
  // The order counts as much as the names, since a saved form lists its properties in this order.
  // PopupMenu stands among the inherited properties, and the class's own Picture and TileImage
  // come last.
  const std::vector<std::string> expected = {
      "Name",      "Tag",         "Left",        "Top",        "Width",          "Height",
      "Cursor",    "Hint",        "Align",       "Color",      "DragCursor",     "DragMode",
      "Enabled",   "Font",        "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
      "ShowHint",  "Visible",     "OnClick",     "OnDblClick", "OnDragDrop",     "OnDragOver",
      "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",  "OnPaint",        "OnStartDrag",
      "Picture",   "TileImage"};
  EXPECT_EQ(names, expected);
  const ui::TPropInfo* popup = ui::GetClassInfo("TTileImage").FindProperty("PopupMenu");
  ASSERT_NE(popup, nullptr);
  ctl::TTileImage tiles(nullptr);
  ui::TComponent other(nullptr);
  // The setter reports a component of the wrong class by returning false, without throwing.
  EXPECT_FALSE(popup->set_component(tiles, &other)) << "only a TPopupMenu fits";
}

TEST_F(PointerForm, APopupMenuReferenceIsClearedWhenTheMenuGoes) {
  TPointerForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kPointerForm));
  // Deletes the menu while the form and both controls still refer to it. All three references must
  // be cleared, or they would point to freed memory.
  delete form.PopupMenu1;
  EXPECT_EQ(form.PopupMenu(), nullptr);
  EXPECT_EQ(form.Vantrel1->PopupMenu(), nullptr);
  EXPECT_EQ(form.TileImage1->PopupMenu(), nullptr);
  // The form owns the items too, but they must not stay behind as its components once their menu
  // is gone.
  EXPECT_EQ(form.FindComponent("Bars1"), nullptr) << "the items went with their menu";
  EXPECT_EQ(form.FindComponent("Raised1"), nullptr);
  // A menu owned elsewhere is watched as well.
  ctl::TVantrel graph(nullptr);
  // Neither the menu nor the graph has an owner, so no common form can pass on the news that the
  // menu is going. Setting the reference has to be enough for the graph to hear of it.
  auto* menu = new ui::TPopupMenu(nullptr);
  graph.SetPopupMenu(menu);
  delete menu;
  EXPECT_EQ(graph.PopupMenu(), nullptr);
}

}  // namespace
