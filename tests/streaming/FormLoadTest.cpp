// Loading forms into objects through the class registry, saving them again, and the
// application object's part in creating forms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "ctl/Registration.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"
#include "ui/controls/GraphicControl.h"
#include "ui/core/Collection.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormResources.h"
#include "ui/streaming/FormWriter.h"
#include "ui/streaming/StandardClasses.h"
#include "ui/streaming/TextForm.h"

namespace {

// Loads form descriptions into live objects and checks what the objects saw, what a failed load
// leaves behind and what is saved again. RegisterProbes ties property, field and handler names to
// the members of the probe classes; LoadForm then walks a tree and calls the setters, which write
// to this log. The log and the counters below are shared by the whole file, so the fixture
// registers the classes and clears the log before each test, while the counters return to zero
// only as objects are destroyed. Later tests create forms through the application object, from
// registered descriptions or purely in code.
std::vector<std::string> g_log;
// Goes up in the constructor and down in the destructor, and is not reset between tests. A probe
// left over from an earlier test would therefore show up in the checks for zero.
int g_probes_alive = 0;
// Counts nested items too, since an item's own collection holds items of the same class.
int g_items_alive = 0;

class TProbe;

// An item of a probe's collection, with a collection of its own items inside.
class TProbeItem : public ui::TCollectionItem {
 public:
  explicit TProbeItem(ui::TCollection* c);
  ~TProbeItem() override { --g_items_alive; }
  std::string_view ClassName() const override { return "TProbeItem"; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  int Value() const { return value_; }
  void SetValue(int v) { value_ = v; }
  TProbe* Buddy() const { return buddy_; }
  // Keeps a plain pointer without owning the probe. The form owns the probes, and the item does
  // not learn when one is destroyed.
  void SetBuddy(TProbe* v) { buddy_ = v; }
  // Hands out the collection itself and has no setter, so a load fills it in place.
  ui::TCollection& Sub() { return sub_; }
  // The cast holds because the constructor sets up the inner collection to make TProbeItem
  // objects.
  TProbeItem& SubItem(int i) { return static_cast<TProbeItem&>(*sub_.Items(i)); }

 private:
  std::string caption_;
  int value_ = 0;
  TProbe* buddy_ = nullptr;
  // Held by value, so destroying an item destroys the items inside it and the counter falls for
  // them as well.
  ui::TCollection sub_;
};

// Passes on the means of making items without making one here. If the inner collection created an
// item at once, construction would go on without end.
TProbeItem::TProbeItem(ui::TCollection* c)
    : TCollectionItem(c), sub_(this, ui::TCollection::ItemsOf<TProbeItem>()) {
  ++g_items_alive;
}

// Notes in the log when it is told of changes.
class TProbeItems : public ui::TCollection {
 public:
  explicit TProbeItems(ui::TPersistent* owner) : TCollection(owner, ItemsOf<TProbeItem>()) {}
  TProbeItem& Item(int i) { return static_cast<TProbeItem&>(*Items(i)); }

 protected:
  // Defined after TProbe, because it needs the full class to ask the owner for its name.
  void Update(ui::TCollectionItem* item) override;
};

// A control that notes each setter call and what it saw of the loading state at that moment.
class TProbe : public ui::TGraphicControl {
 public:
  // The collection receives the probe as its owner, and its Update relies on that when it casts
  // the owner back to TProbe.
  explicit TProbe(ui::TComponent* owner) : TGraphicControl(owner), items_(this) {
    ++g_probes_alive;
  }
  ~TProbe() override { --g_probes_alive; }
  std::string_view ClassName() const override { return "TProbe"; }

  int Number() const { return number_; }
  void SetNumber(int v) {
    // Thrown before the value is stored or logged. It stands for a setter that fails with an error
    // of its own, so a test can see whether that error gets through the loader unchanged.
    if (v == 13) throw rtl::EDivByZero();
    number_ = v;
    Note("Number=" + std::to_string(v));
  }
  std::uint8_t Small() const { return small_; }
  // Takes a byte while a description can hold larger integers, so 300 has to be refused before
  // this call instead of being cut down to 44. It writes nothing to the log.
  void SetSmall(std::uint8_t v) { small_ = v; }
  ui::TPanelBevel Bevel() const { return bevel_; }
  void SetBevel(ui::TPanelBevel v) { bevel_ = v; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v) {
    text_ = v;
    Note("Text=" + v);
  }
  TProbe* Buddy() const { return buddy_; }
  void SetBuddy(TProbe* v) {
    buddy_ = v;
    // Logs the name of the other probe, which proves that the reference was resolved to a real
    // object and not merely set.
    Note("Buddy=" + (v ? v->Name() : std::string("nil")));
  }
  const ui::TNotifyEvent& OnPing() const { return on_ping_; }
  void SetOnPing(ui::TNotifyEvent e) {
    on_ping_ = std::move(e);
    Note("OnPing");
  }
  std::vector<std::uint8_t> Blob() const { return blob_; }
  // The span only points at bytes held elsewhere, so they are copied here.
  void SetBlob(std::span<const std::uint8_t> b) { blob_.assign(b.begin(), b.end()); }
  // Registered as the condition for storing Blob: an empty one is left out of the saved form, as
  // for Probe1 in the sample.
  bool HasBlob() const { return !blob_.empty(); }
  TProbeItems& Items() { return items_; }

  // The base class goes first, so the log entry is made when the control's own work after loading
  // is done.
  void Loaded() override {
    TGraphicControl::Loaded();
    g_log.push_back(Name() + ".Loaded");
  }

  // What the setters saw: the loading flag, the parent and the form's field of this name.
  bool loading_seen = false;
  // Overwritten by each logged setter, so a test sees the state at the last one. For Probe1 that
  // is Buddy, which is set after the other objects exist, and the loading flag must still be
  // present then.
  bool parent_seen = false;

 private:
  // The name is read at the time of the call, so a log entry starting with "Probe1." also shows
  // that the component was named before its properties were assigned.
  void Note(const std::string& what) {
    g_log.push_back(Name() + "." + what);
    loading_seen = ComponentState().Contains(ui::csLoading);
    parent_seen = Parent() != nullptr;
  }
  int number_ = 0;
  // This start value and the bevel's agree with the defaults registered for the two properties. If
  // they differed, a value left out when saving would come back as another one.
  std::uint8_t small_ = 0;
  ui::TPanelBevel bevel_ = ui::bvNone;
  std::string text_;
  TProbe* buddy_ = nullptr;
  ui::TNotifyEvent on_ping_;
  std::vector<std::uint8_t> blob_;
  TProbeItems items_;
};

// A null item means that the collection as a whole changed. The inner collections of items are
// plain TCollection objects and do not report here.
void TProbeItems::Update(ui::TCollectionItem* item) {
  g_log.push_back(static_cast<TProbe*>(Owner())->Name() + ".Items changed" +
                  (item != nullptr ? " (one)" : ""));
}

class TProbeForm : public ui::TForm {
 public:
  explicit TProbeForm(ui::TComponent* owner);
  std::string_view ClassName() const override { return "TProbeForm"; }
  // Filled in by the loader when it creates an object with this name. It starts as null, and tests
  // expect null again after a failed load.
  TProbe* Probe1 = nullptr;
  TProbe* Probe2 = nullptr;
  int pings = 0;
  void Ping(ui::TObject*) { ++pings; }
  // Looks at the form and its components at the moment OnCreate runs, so the log shows whether the
  // handler came too early, while something was still marked as loading.
  void Created(ui::TObject*) {
    bool any_loading = ComponentState().Contains(ui::csLoading);
    for (int i = 0; i < ComponentCount(); ++i)
      any_loading = any_loading || Components(i)->ComponentState().Contains(ui::csLoading);
    g_log.push_back(any_loading ? "Created while loading" : "Created");
  }
  // Gives the tests a handler that fails after a successful load, a case the application treats
  // differently from a bad description.
  void Fails(ui::TObject*) { throw rtl::EConvertError("FormCreate went wrong"); }
  void Loaded() override {
    TForm::Loaded();
    g_log.push_back("Form.Loaded");
  }
};

TProbeForm* g_created_form_variable = nullptr;
// Points at the variable that a test passes to CreateForm. The constructor reads through it, which
// is the one moment when the order of assignment and construction can be observed.
TProbeForm** g_watched_reference = nullptr;

// Outside the test that sets the watched pointer it is null and the constructor does nothing more.
TProbeForm::TProbeForm(ui::TComponent* owner) : ui::TForm(owner) {
  // The application's variable already names the form while it is being constructed.
  if (g_watched_reference != nullptr) g_created_form_variable = *g_watched_reference;
}

// Runs before each test of the fixture, so registering the same classes repeatedly has to work.
// The standard classes come first because the probes name them as parents.
void RegisterProbes() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  // Default and Stored apply to the property named just before them. The order of the entries is
  // also the order in the saved text, so moving one breaks the comparison with the sample form.
  // Publish takes over a property of the parent class by name.
  ui::TClassBuilder<TProbe>("TProbe", "TGraphicControl")
      .Integer("Number", &TProbe::Number, &TProbe::SetNumber)
      .Integer("Small", &TProbe::Small, &TProbe::SetSmall)
      .Default(0)
      .Enumeration("Bevel", ui::kPanelBevelNames, &TProbe::Bevel, &TProbe::SetBevel)
      .Default(ui::bvNone)
      .String("Text", &TProbe::Text, &TProbe::SetText)
      .Component<TProbe>("Buddy", &TProbe::Buddy, &TProbe::SetBuddy)
      .Event("OnPing", &TProbe::OnPing, &TProbe::SetOnPing)
      .Binary("Blob", &TProbe::Blob, &TProbe::SetBlob)
      .Stored(&TProbe::HasBlob)
      .Collection("Items", &TProbe::Items)
      .Publish("Color")
      .Publish("Font")
      .Publish("Visible");
  // Sub is stored only when it has items, which keeps the sample text free of empty inner
  // collections. Items of TProbe has no such condition, so Probe2 is saved with an empty Items.
  ui::TClassBuilder<TProbeItem>("TProbeItem", "TCollectionItem")
      .String("Caption", &TProbeItem::Caption, &TProbeItem::SetCaption)
      .Integer("Value", &TProbeItem::Value, &TProbeItem::SetValue)
      .Default(0)
      .Component<TProbe>("Buddy", &TProbeItem::Buddy, &TProbeItem::SetBuddy)
      .Collection("Sub", &TProbeItem::Sub)
      .Stored([](TProbeItem& i) { return i.Sub().Count() > 0; });
  // Field lets the loader store a component's address in the member of that name, and Method is
  // what makes a handler name such as Ping in a description resolvable.
  ui::TClassBuilder<TProbeForm>("TProbeForm", "TForm")
      .Field<TProbe>("Probe1", &TProbeForm::Probe1)
      .Field<TProbe>("Probe2", &TProbeForm::Probe2)
      .Method("Ping", &TProbeForm::Ping)
      .Method("Created", &TProbeForm::Created)
      .Method("Fails", &TProbeForm::Fails);
}

class FormLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    g_log.clear();
    // Takes the place of real message boxes: the box is kept for the checks and mrOk is returned,
    // so nothing waits for a user.
    previous_hook_ = ui::SetMessageBoxHook([this](const ui::TMessageBox& box) {
      boxes_.push_back(box);
      return ui::mrOk;
    });
  }
  // The hook refers to this fixture object, so it must be taken out before the fixture is
  // destroyed. Otherwise the next box would be delivered to an object that is gone.
  void TearDown() override { ui::SetMessageBoxHook(previous_hook_); }

  ui::TMessageBoxHook previous_hook_;
  std::vector<ui::TMessageBox> boxes_;
};

// Properties in the writer's order (inherited bounds first), so the saved form reads back as
// this very text.
const char kProbeForm[] = R"(object Form: TProbeForm
  Left = 10
  Top = 20
  Width = 200
  Height = 150
  Caption = 'Probe'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  OnCreate = Created
  PixelsPerInch = 96
  TextHeight = 0
  object Probe1: TProbe
    Left = 5
    Top = 6
    Width = 7
    Height = 8
    Number = 1
    Bevel = bvRaised
    Text = 'one '#8364
    Buddy = Probe2
    Items = <
      item
        Caption = #176'C'
        Value = 7
        Buddy = Probe2
        Sub = <
          item
            Caption = 'inner'
            Buddy = Probe1
          end>
      end
      item
        Value = -2
      end>
  end
  object Probe2: TProbe
    Left = 0
    Top = 0
    Width = 0
    Height = 0
    Number = 2
    Buddy = Probe1
    OnPing = Ping
    Blob = {
      0102}
    Items = <>
    Visible = False
  end
  object Timer1: TTimer
    Interval = 10
    Left = 8
    Top = -3
  end
end
)";

// Probe1 names Probe2 as its buddy before Probe2 exists, so the loader must keep such references
// and resolve them once the objects are there. Probe2 naming Probe1 waits in the same way,
// although its target is known already.
TEST_F(FormLoad, AssignsInStreamOrderAndResolvesReferencesAfterAllObjects) {
  TProbeForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kProbeForm));
  // Loading does not run OnCreate by itself here; this call does, which is why "Created" comes
  // last in the log.
  form.DoCreate();
  // The order is the point: plain values as they stand in the stream, both Buddy entries after the
  // last object, then Loaded from the form down to its probes. OnPing is not held back, since the
  // handler belongs to the form. Items is reported once for two items, so the change is announced
  // when the collection is complete.
  const std::vector<std::string> expected = {
      "Probe1.Number=1", "Probe1.Text=one \u20AC", "Probe1.Items changed", "Probe2.Number=2",
      "Probe2.OnPing",   "Probe2.Items changed",   "Probe1.Buddy=Probe2",  "Probe2.Buddy=Probe1",
      "Form.Loaded",     "Probe1.Loaded",          "Probe2.Loaded",        "Created"};
  EXPECT_EQ(g_log, expected);
  TProbeItems& items = form.Probe1->Items();
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item(0).Caption(), "\u00B0C");
  EXPECT_EQ(items.Item(0).Value(), 7);
  EXPECT_EQ(items.Item(0).Buddy(), form.Probe2);
  ASSERT_EQ(items.Item(0).Sub().Count(), 1);
  EXPECT_EQ(items.Item(0).SubItem(0).Caption(), "inner");
  // The inner item refers to the very probe that contains it, so references from any depth must be
  // looked up in the form.
  EXPECT_EQ(items.Item(0).SubItem(0).Buddy(), form.Probe1);
  EXPECT_EQ(items.Item(1).Value(), -2);
  EXPECT_EQ(form.Probe2->Items().Count(), 0);

  ASSERT_NE(form.Probe1, nullptr);
  ASSERT_NE(form.Probe2, nullptr);
  EXPECT_EQ(form.Probe1->Parent(), &form);
  EXPECT_TRUE(form.Probe1->loading_seen);
  EXPECT_TRUE(form.Probe1->parent_seen);
  EXPECT_EQ(form.Probe1->Buddy(), form.Probe2);
  EXPECT_EQ(form.Probe1->Bevel(), ui::bvRaised);
  EXPECT_EQ((std::vector<std::uint8_t>{1, 2}), form.Probe2->Blob());
  EXPECT_FALSE(form.Probe2->Visible());
  EXPECT_EQ(form.Caption(), "Probe");
  EXPECT_EQ(form.Font().Name(), "Arial");
  EXPECT_EQ(form.Font().Height(), -12);
  EXPECT_TRUE(form.Font().Style().Contains(ui::fsBold));
  // The form class has no field for the timer, so it is found by name.
  auto* timer = dynamic_cast<ui::TTimer*>(form.FindComponent("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 10u);
  EXPECT_EQ(form.ControlCount(), 2) << "a timer is no control";
  // Calls the handler as the control would. The count rises on the form, which shows that the name
  // Ping was bound to this form object.
  form.Probe2->OnPing()(nullptr);
  EXPECT_EQ(form.pings, 1);
  // The description gives the outer size, so the client area is 200 less the frame, and the
  // drawing surface has to follow it.
  EXPECT_EQ(form.ClientWidth(), 200 - ui::TForm::kFrameWidth);
  EXPECT_EQ(form.Surface().Width(), form.ClientWidth());
  EXPECT_EQ(form.Surface().Height(), 150 - ui::TForm::kFrameHeight);
}

TEST_F(FormLoad, SavedFormReadsBackAsTheSameDescription) {
  TProbeForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(kProbeForm));
  // Holds only if values equal to their defaults are left out and references are written by name,
  // in the order of registration.
  EXPECT_EQ(ui::WriteTextForm(ui::SaveFormTree(form)), kProbeForm);

  // The same round trip in binary, through a second form, so nothing can be carried over from the
  // first.
  const std::vector<std::uint8_t> saved = ui::SaveForm(form);
  TProbeForm again(nullptr);
  ui::LoadForm(again, saved);
  EXPECT_EQ(ui::SaveForm(again), saved);
}

// The form outlives each failed load, so the load itself has to undo what it did. Some cases fail
// at the first object, others, such as the unknown reference, after the objects have been made, so
// both an early and a late undoing are covered.
TEST_F(FormLoad, BadDescriptionsAreRefusedAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::string probe1;  // the body of object Probe1 (or a replacement of it)
    const char* message;
  };
  auto probe = [](const std::string& body) {
    return "  object Probe1: TProbe\n" + body + "  end\n";
  };
  const Case cases[] = {
      {"unknown class", "  object Probe1: TNope\n  end\n", "Class TNope not found at line 3"},
      {"class that is no component", "  object F: TFont\n  end\n", "class TFont cannot be created"},
      {"unknown property", probe("    Nope = 1\n"),
       "Error reading Form.Probe1.Nope: property Nope does not exist in TProbe at line 4"},
      {"sub-property of a number", probe("    Number.X = 1\n"),
       "property Number has no sub-properties at line 4"},
      {"unknown sub-property", probe("    Font.Nope = 1\n"),
       "Error reading Form.Probe1.Font.Nope: property Nope does not exist in TFont"},
      {"unknown identifier", probe("    Bevel = bvSideways\n"),
       "Form.Probe1.Bevel: Invalid property value: unknown enumeration value 'bvSideways' at "
       "line 4"},
      {"unknown colour", probe("    Color = clPlaid\n"), "unknown colour 'clPlaid'"},
      {"wrong kind", probe("    Number = 'one'\n"),
       "Form.Probe1.Number: Invalid property value: integer expected, string found at line 4"},
      {"out of range", probe("    Small = 300\n"), "300 is out of range at line 4"},
      {"unknown set member", probe("    Font.Style = [fsWobbly]\n"),
       "unknown set member 'fsWobbly'"},
      {"unknown handler", probe("    OnPing = Nope\n"),
       "Form.Probe1.OnPing: method Nope not found in TProbeForm at line 4"},
      {"handler of the wrong kind", probe("    OnPing = 5\n"), "method name expected, integer"},
      {"unknown reference", probe("    Buddy = Nobody\n"),
       "Form.Probe1.Buddy: component Nobody not found at line 4"},
      {"reference of the wrong class", probe("    Buddy = Timer1\n"),
       "component Timer1 (TTimer) has the wrong class for this property at line 4"},
      {"value for an object", probe("    Font = 1\n"), "an object property takes no value"},
      {"duplicate name", probe("") + probe(""), "A component named Probe1 already exists"},
      {"field of another class", "  object Probe1: TTimer\n  end\n",
       "the field Probe1 of TProbeForm cannot hold a TTimer"},
      {"inherited object", "  inherited Probe1: TProbe\n  end\n",
       "inherited and inline objects are not supported"},
      {"collection of another value", probe("    Items = 5\n"),
       "Form.Probe1.Items: Invalid property value: collection expected, integer found at line 4"},
      {"collection for a number", probe("    Number = <>\n"), "integer expected, collection found"},
      {"unknown property of an item",
       probe("    Items = <\n      item\n        Nope = 1\n      end>\n"),
       "Error reading Form.Probe1.Items[0].Nope: property Nope does not exist in TProbeItem at "
       "line 6"},
      {"unknown reference in a nested item",
       probe("    Items = <\n      item\n      end\n      item\n        Sub = <\n          item\n"
             "            Buddy = Nobody\n          end>\n      end>\n"),
       "Form.Probe1.Items[1].Sub[0].Buddy: component Nobody not found at line 10"},
  };
  for (const Case& c : cases) {
    // Timer1 comes after Probe1 so that a reference to it resolves to an existing component of the
    // wrong class.
    const std::string text = "object Form: TProbeForm\n  Caption = 'x'\n" + c.probe1 +
                             "  object Timer1: TTimer\n  end\nend\n";
    TProbeForm form(nullptr);
    try {
      ui::LoadForm(form, ui::ReadTextForm(text));
      ADD_FAILURE() << c.what << ": no error";
    } catch (const rtl::EFilerError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos)
          << c.what << ": got \"" << e.Message() << "\"";
    }
    EXPECT_EQ(form.ComponentCount(), 0) << c.what;
    EXPECT_EQ(form.ControlCount(), 0) << c.what;
    // The field must be null again, since the probe it pointed to has been freed.
    EXPECT_EQ(form.Probe1, nullptr) << c.what;
    EXPECT_EQ(g_probes_alive, 0) << c.what;
    EXPECT_EQ(g_items_alive, 0) << c.what;
    // With the flag left behind, the form would go on behaving as if it were being loaded.
    EXPECT_FALSE(form.ComponentState().Contains(ui::csLoading)) << c.what;
  }
}

// Whether a form has a place of its own is stored by name, and only when it has none.
TEST_F(FormLoad, TheFormsFirstPlaceIsStoredWhereItIsNotItsOwn) {
  // Loads the position by its name and expects it in the saved text. Once the form is set to
  // poDesigned, the property must disappear from the text altogether.
  TProbeForm form(nullptr);
  const std::string text = "object Form: TProbeForm\n  Position = poDefaultPosOnly\nend\n";
  ui::LoadForm(form, ui::ReadTextForm(text));
  EXPECT_EQ(form.Position(), ui::poDefaultPosOnly);
  EXPECT_NE(ui::WriteTextForm(ui::SaveFormTree(form)).find("Position = poDefaultPosOnly"),
            std::string::npos);
  form.SetPosition(ui::poDesigned);
  EXPECT_EQ(ui::WriteTextForm(ui::SaveFormTree(form)).find("Position"), std::string::npos);
}

// A binary stream can hold any bytes in its names and identifiers; the message shows them as
// codes, so that printing it cannot drive a terminal.
TEST_F(FormLoad, BytesFromTheStreamReachTheMessageAsPrintableText) {
  // The tree is filled in code and goes straight to the loader, so the bytes meet no reader on the
  // way.
  ui::TObjectNode tree;
  tree.class_name = "TProbeForm";
  tree.name = "Form";
  ui::TObjectNode probe;
  probe.class_name = "TProbe";
  probe.name = "Probe1";
  probe.properties.push_back({"Bevel", ui::TValue::Ident("bv\x1b]0;owned\x07"), {}});
  tree.children.push_back(probe);
  TProbeForm form(nullptr);
  try {
    ui::LoadForm(form, tree);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EReadError& e) {
    // The message must contain a backslash, an x and two digits as ordinary characters, not the
    // control byte itself.
    EXPECT_NE(e.Message().find("'bv\\x1b]0;owned\\x07'"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find('\x1b'), std::string::npos);
  }
  // Split in two because a \x escape takes as many hexadecimal digits as follow, so the 2 would
  // otherwise become part of it.
  tree.children[0].class_name =
      "T\x9b"
      "2J";
  // The inner handler checks the message and throws again, so the outer check can also verify the
  // type. The form is used a second time, which needs the first failure to have left it fit for
  // loading.
  EXPECT_THROW(
      {
        try {
          ui::LoadForm(form, tree);
        } catch (const rtl::EClassNotFound& e) {
          EXPECT_EQ(e.Message(), "Class T\\x9b2J not found");
          throw;
        }
      },
      rtl::EClassNotFound);
}

// The items of a collection stored twice are freed at the second; references waiting in them
// must not be resolved into freed items.
TEST_F(FormLoad, ACollectionStoredAgainTakesTheReferencesOfItsOldItemsWithIt) {
  // The text repeats a collection at two levels: Items of the probe, and Sub inside the item that
  // stays. In both, the items freed by the repetition have a Buddy still waiting to be resolved.
  TProbeForm form(nullptr);
  ui::LoadForm(form, ui::ReadTextForm(R"(object Form: TProbeForm
  object Probe1: TProbe
    Items = <
      item
        Buddy = Probe1
        Sub = <
          item
            Buddy = Probe1
          end>
      end>
    Items = <
      item
        Caption = 'kept'
        Sub = <
          item
            Buddy = Probe1
          end>
        Sub = <
          item
            Caption = 'last'
          end>
      end>
  end
end
)"));
  TProbeItems& items = form.Probe1->Items();
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item(0).Caption(), "kept");
  // The surviving items had no Buddy of their own. A reference handed from an old item to a new
  // one would show here as Probe1.
  EXPECT_EQ(items.Item(0).Buddy(), nullptr);
  ASSERT_EQ(items.Item(0).Sub().Count(), 1);
  EXPECT_EQ(items.Item(0).SubItem(0).Caption(), "last");
  EXPECT_EQ(items.Item(0).SubItem(0).Buddy(), nullptr);
  // Five items are made during the load, and the repetitions free three of them: two with the
  // first Items and one with the first Sub. "kept" and "last" remain.
  EXPECT_EQ(g_items_alive, 2);
}

// Readers refuse deep nesting themselves; a tree made in code is held to the same limit.
TEST_F(FormLoad, CollectionsNestedTooDeeplyAreRefused) {
  ui::TValue value = ui::TValue::Collection({});
  // Builds from the inside out: each round moves the collection so far into a new item and wraps
  // that item in a new collection. The moved value is given a new one before it is used again.
  // After 100 rounds 101 collections are nested.
  for (int i = 0; i < 100; ++i) {
    ui::TCollectionItemNode item;
    item.properties.push_back({"Sub", std::move(value), {}});
    value = ui::TValue::Collection({});
    value.collection.push_back(std::move(item));
  }
  ui::TObjectNode tree =
      ui::ReadTextForm("object Form: TProbeForm\n  object Probe1: TProbe\n  end\nend\n");
  tree.children[0].properties.push_back({"Items", std::move(value), {}});
  TProbeForm form(nullptr);
  try {
    ui::LoadForm(form, tree);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EReadError& e) {
    EXPECT_NE(e.Message().find("collections nested too deeply"), std::string::npos) << e.Message();
  }
  // The form is still alive here, so items made before the limit was reached must have been freed
  // by the load.
  EXPECT_EQ(g_items_alive, 0);
}

// Texts beyond the single-byte code page reach the setters as UTF-8, through the binary stream
// as wide strings; the graph's short unit text keeps 255 characters, whatever their size.
TEST_F(FormLoad, TextsBeyondLatin1AreLoadedAsUtf8) {
  const std::string euros = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "\u20AC";
    return s;
  }();
  ui::TObjectNode tree = ui::ReadTextForm(
      "object Form: TProbeForm\n  Caption = 'Temperatur in '#176'C'\n"
      "  object Probe1: TProbe\n    Text = #954#945#955#951#956#941#961#945' '#128512\n"
      "  end\n  object Graph: TVantrel\n    AfterString = #181's'\n"
      "    DescString = #1058#1077#1084#1087#1077#1088#1072#1090#1091#1088#1072\n  end\n"
      "  object Wide: TVantrel\n    AfterString = 'x'\n  end\nend\n");
  // The third object is Wide, and its only property is AfterString. The long text is put into the
  // tree here instead of being spelled out in the description.
  tree.children[2].properties[0].value.text = euros;
  // Going through the stream makes the loader receive texts that were stored as wide strings, not
  // the ones that were in the tree from the start.
  const std::vector<std::uint8_t> stream = ui::WriteBinaryForm(tree);
  TProbeForm form(nullptr);
  ui::LoadForm(form, stream);
  EXPECT_EQ(form.Caption(), "Temperatur in \u00B0C");
  EXPECT_EQ(form.Probe1->Text(), "\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \U0001F600");
  auto* graph = dynamic_cast<ctl::TVantrel*>(form.FindComponent("Graph"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->AfterString().View(), "\u00B5s");
  EXPECT_EQ(graph->DescString(),
            "\u0422\u0435\u043C\u043F\u0435\u0440\u0430\u0442\u0443\u0440\u0430");
  auto* wide = dynamic_cast<ctl::TVantrel*>(form.FindComponent("Wide"));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->AfterString().Length(), 255u);
  // 255 euro signs of three bytes each make 765 bytes. Cutting at 255 bytes would have kept just
  // 85 characters.
  EXPECT_EQ(wide->AfterString().View(), euros.substr(0, 3 * 255));
}

// Runs `step` with a failure at each of its allocations in turn, until it runs through without
// one; each failure must surface as EOutOfMemory, after which `check` looks at what is left.
// `prepare` runs before each try, without failures. Returns how many allocations `step` makes.
struct TAllocationSweep {
  std::function<void()> prepare = [] {};
  std::function<void()> step;
  std::function<void(long)> check = [](long) {};
  // A step with three allocations fails at the first, second and third in turn, runs through on
  // the fourth try, and Run returns 3. The loop ends when no failure was struck, so the step
  // should make the same allocations on each try.
  long Run() const {
    for (long n = 1;; ++n) {
      prepare();
      bool out_of_memory = false;
      // Set after prepare and right before the step, so the count covers the step alone. The
      // countdown stops at zero once it has struck, so memory is available again while the error
      // is being raised and handled.
      test_support::FailAllocation(n);
      try {
        step();
      } catch (const rtl::EOutOfMemory& e) {
        out_of_memory = e.Message() == "Out of memory";
      } catch (...) {
      }
      // Turns the failures off before the checks, which may allocate themselves, and tells whether
      // one was struck. An error thrown without a struck allocation ends the sweep like a success.
      if (!test_support::StopFailingAllocations()) return n - 1;
      EXPECT_TRUE(out_of_memory) << "allocation " << n;
      check(n);
    }
  }
};

TEST_F(FormLoad, RunningOutOfMemoryWhileReadingOrWritingIsReportedAsOurs) {
  // The stream and the tree are made outside the steps, so their allocations are not counted.
  const std::vector<std::uint8_t> stream = ui::WriteBinaryForm(ui::ReadTextForm(kProbeForm));
  const ui::TObjectNode tree = ui::ReadBinaryForm(stream);
  // A sweep that returns 0 would have tested nothing, hence the check that the step allocates at
  // all.
  EXPECT_GT(TAllocationSweep{.step = [] { ui::ReadTextForm(kProbeForm); }}.Run(), 0);
  EXPECT_GT(TAllocationSweep{.step = [&] { ui::ReadBinaryForm(stream); }}.Run(), 0);
  EXPECT_GT(TAllocationSweep{.step = [&] { ui::WriteTextForm(tree); }}.Run(), 0);
  EXPECT_GT(TAllocationSweep{.step = [&] { ui::WriteBinaryForm(tree); }}.Run(), 0);
}

// Wherever memory runs out in a load, the load frees every component and item it made and
// leaves the form's fields empty; the same form then loads in full.
TEST_F(FormLoad, RunningOutOfMemoryAnywhereInALoadFreesWhatItMade) {
  const std::vector<std::uint8_t> stream = ui::WriteBinaryForm(ui::ReadTextForm(kProbeForm));
  std::unique_ptr<TProbeForm> form;
  // Each try gets a new form, made while allocations still succeed. Assigning it destroys the
  // previous one with its probes and items, so the counters are back at zero before the step
  // begins.
  const long allocations = TAllocationSweep{
      .prepare = [&] { form = std::make_unique<TProbeForm>(nullptr); },
      .step = [&] { ui::LoadForm(*form, stream); },
      .check =
          [&](long n) {
            EXPECT_EQ(form->ComponentCount(), 0) << n;
            EXPECT_EQ(form->ControlCount(), 0) << n;
            EXPECT_EQ(form->Probe1, nullptr) << n;
            EXPECT_EQ(form->Probe2, nullptr) << n;
            EXPECT_EQ(g_probes_alive, 0) << n;
            EXPECT_EQ(g_items_alive, 0) << n;
            EXPECT_FALSE(form->ComponentState().Contains(ui::csLoading)) << n;
            // Loads the same form again without failures. The comparison after it would reveal
            // leftovers that the counters do not see, such as a name still taken or a property
            // half set.
            ui::LoadForm(*form, stream);
            EXPECT_EQ(ui::SaveForm(*form), stream) << n;
          },
  }
                               .Run();
  // Guards against a sweep that ends early: a full load of the sample makes far more than a
  // handful of allocations.
  EXPECT_GT(allocations, 100);
}

// An error raised inside a setter keeps its own type instead of being turned into a read error,
// yet the cleaning up is the same as for a bad description.
TEST_F(FormLoad, ErrorsOfSettersPassUnchanged) {
  TProbeForm form(nullptr);
  EXPECT_THROW(ui::LoadForm(form, ui::ReadTextForm("object Form: TProbeForm\n"
                                                   "  object Probe1: TProbe\n"
                                                   "    Number = 13\n  end\nend\n")),
               rtl::EDivByZero);
  EXPECT_EQ(g_probes_alive, 0);
  EXPECT_EQ(form.Probe1, nullptr);
}

// The class named at the root must be that of the form being filled, since its properties and
// fields are looked up there. The name of the root object plays no part in this.
TEST_F(FormLoad, RootOfAnotherClassIsRefused) {
  TProbeForm form(nullptr);
  EXPECT_THROW(ui::LoadForm(form, ui::ReadTextForm("object Form: TOther\nend\n")), rtl::EReadError);
  ui::TForm plain(nullptr);  // no registered class of its own: TForm is registered
  EXPECT_NO_THROW(ui::LoadForm(plain, ui::ReadTextForm("object F: TForm\n  Width = 50\nend\n")));
  EXPECT_EQ(plain.Width(), 50);
}

TEST_F(FormLoad, ControlsAreScaledWhenTheTextHeightDiffersFromTheDesign) {
  TProbeForm form(nullptr);
  // The height depends on the font at hand, so the description is built from the measured value
  // and the factor is one half wherever the test runs.
  const int measured = form.MeasureTextHeight();
  // A height of zero would give no usable ratio between design and screen.
  ASSERT_GT(measured, 0);
  // Designed where "0" was twice as high: everything shrinks to half.
  const std::string text =
      "object Form: TProbeForm\n  Width = 400\n  Height = 300\n"
      "  TextHeight = " +
      std::to_string(2 * measured) +
      "\n  object Probe1: TProbe\n    Left = 10\n    Top = 21\n"
      "    Width = 40\n    Height = 30\n  end\nend\n";
  ui::LoadForm(form, ui::ReadTextForm(text));
  EXPECT_EQ(form.Probe1->Left(), 5);
  EXPECT_EQ(form.Probe1->Top(), 11);  // 10.5 rounds away from zero
  EXPECT_EQ(form.Probe1->Width(), 20);
  EXPECT_EQ(form.Probe1->Height(), 15);
  // The client area with them: 392 x 273 to 196 x 137, inside the same frame.
  EXPECT_EQ(form.Width(), 196 + ui::TForm::kFrameWidth);
  // The frame is not scaled: 300 less the frame of 27 leaves 273, half of that is 136.5 and rounds
  // to 137, and the frame is added again to give 164. Halving the outer height would give 150.
  EXPECT_EQ(form.Height(), 137 + ui::TForm::kFrameHeight);
  // The form now carries the measured height, so saving it and loading it again would not scale it
  // a second time.
  EXPECT_EQ(form.TextHeight(), measured);

  // With equal heights the factor is one, and positions must stay exactly as written.
  TProbeForm same(nullptr);
  ui::LoadForm(
      same, ui::ReadTextForm("object Form: TProbeForm\n  TextHeight = " + std::to_string(measured) +
                             "\n  object Probe1: TProbe\n    Left = 10\n  end\nend\n"));
  EXPECT_EQ(same.Probe1->Left(), 10);
}

TEST_F(FormLoad, CreateFormNamesTheFormBeforeConstructionAndRunsOnCreate) {
  const std::vector<std::uint8_t> stream =
      ui::WriteBinaryForm(ui::ReadTextForm("object Form: TProbeForm\n  OnCreate = Created\nend\n"));
  // Descriptions are registered under the class name, which is how CreateForm finds the one for
  // the type of the variable.
  ui::RegisterFormResource("TProbeForm", stream);
  ui::TApplication app;
  TProbeForm* form = nullptr;
  // Makes the constructor copy the variable while it runs. It is set back to null afterwards,
  // because the variable lives on this test's stack.
  g_watched_reference = &form;
  app.CreateForm(form);
  g_watched_reference = nullptr;
  ASSERT_NE(form, nullptr);
  // The constructor saw the final address in the variable, so it was assigned before the
  // constructor ran. Code called during construction can therefore already use the variable.
  EXPECT_EQ(g_created_form_variable, form);
  EXPECT_EQ(app.MainForm(), form);
  // The application owns the form and frees it, so the test does not delete it.
  EXPECT_EQ(form->Owner(), &app);
  EXPECT_EQ(g_log.back(), "Created");
}

// A program may carry its form description as text (a string literal); the loader tells the
// two forms apart by the binary stream's signature.
TEST_F(FormLoad, CreateFormReadsADescriptionKeptAsText) {
  static constexpr char kText[] = "object Form: TProbeForm\n  Caption = 'As text'\nend\n";
  ui::RegisterFormResource("TProbeForm", kText);
  ui::TApplication app;
  TProbeForm* form = nullptr;
  app.CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "As text");

  static constexpr char kBroken[] = "object Form: TProbeForm\n  Caption = 'open\nend\n";
  // Registering the same class name again replaces the earlier description, so the next CreateForm
  // reads the broken text.
  ui::RegisterFormResource("TProbeForm", kBroken);
  TProbeForm* broken = nullptr;
  try {
    app.CreateForm(broken);
    FAIL() << "no error";
  } catch (const rtl::EReadError& e) {
    EXPECT_NE(e.Message().find("line 2"), std::string::npos) << e.Message();
  }
  // A caller that catches the error must not be left with a pointer to a form that has been freed.
  EXPECT_EQ(broken, nullptr);
}

// The description is valid as a stream and fails only while it is being loaded, when the form and
// its probe already exist. Both must go, and the application must neither list the form nor keep
// it as its main form.
TEST_F(FormLoad, CreateFormFreesTheFormWhenItsDescriptionFails) {
  const std::vector<std::uint8_t> stream = ui::WriteBinaryForm(ui::ReadTextForm(
      "object Form: TProbeForm\n  object Probe1: TProbe\n    Nope = 1\n  end\nend\n"));
  ui::RegisterFormResource("TProbeForm", stream);
  ui::TApplication app;
  TProbeForm* form = nullptr;
  EXPECT_THROW(app.CreateForm(form), rtl::EReadError);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(g_probes_alive, 0);
}

// A form class made in code: its constructor builds it, no description exists for it.
class TCodeForm : public ui::TForm {
 public:
  // The members below have their start values before this body runs, so what is assigned here
  // stays.
  explicit TCodeForm(ui::TComponent* owner) : TForm(owner) {
    SetCaption("Made in code");
    // The form is the owner and frees the graph. The parent, set separately in the next statement,
    // is what makes it one of the form's controls.
    graph = new ctl::TVantrel(this);
    graph->SetParent(this);
    OnCreate = [this](ui::TObject*) { created = true; };
  }
  std::string_view ClassName() const override { return "TCodeForm"; }
  ctl::TVantrel* graph = nullptr;
  bool created = false;
};

// CreateForm insists on a description, even for a class that builds itself in its constructor.
// CreateNewForm does without one but does the rest as usual: it sets the owner, picks the main
// form and runs OnCreate.
TEST_F(FormLoad, CreateFormOfAClassWithoutDescriptionRaisesAndCreateNewFormMakesIt) {
  ui::TApplication app;
  TCodeForm* form = nullptr;
  try {
    app.CreateForm(form);
    FAIL() << "no error";
  } catch (const rtl::EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TCodeForm not found");
  }
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);

  // The same variable and application are used after the failure, so this also shows that the
  // failed attempt left both in order.
  app.CreateNewForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(app.MainForm(), form);
  EXPECT_EQ(form->Owner(), &app);
  EXPECT_TRUE(form->created) << "OnCreate runs";
  EXPECT_EQ(form->Caption(), "Made in code");
  EXPECT_EQ(form->ControlCount(), 1);

  // A plain form, too; the main form stays the first.
  ui::TForm* plain = nullptr;
  app.CreateNewForm(plain);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(app.MainForm(), form);
  // The two forms made by CreateNewForm; the failed one is not among them.
  EXPECT_EQ(app.ComponentCount(), 2);
}

TEST_F(FormLoad, CreateNewHasTheDefaultsOfANewForm) {
  ui::TComponent owner(nullptr);
  ui::TForm* form = ui::TForm::CreateNew(&owner);
  // Compared with a form made by the ordinary constructor instead of fixed numbers, so the test
  // keeps holding if the defaults change.
  ui::TForm fresh(nullptr);
  EXPECT_EQ(form->Owner(), &owner);
  EXPECT_EQ(form->Caption(), fresh.Caption());
  EXPECT_EQ(form->Width(), fresh.Width());
  EXPECT_EQ(form->Height(), fresh.Height());
  EXPECT_EQ(form->Font().Height(), fresh.Font().Height());
  EXPECT_EQ(form->Font().Name(), fresh.Font().Name());
  EXPECT_EQ(form->ComponentCount(), 0);
}

// A function of its own lets the error be thrown from a plain call, with no form or application
// object involved.
[[noreturn]] void FailWithoutDisplay() {
  throw rtl::EOutOfResources("No display");
}

// Not caught, an error ends the program with its message and exit code 1, not an abort; also
// one raised before any form exists (a window system that finds no display).
TEST_F(FormLoad, AnUncaughtErrorEndsTheProgramWithItsMessage) {
  // In this style the child process starts the test program anew and runs just this test, so it
  // does not inherit the threads or the state of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An exception that leaves a noexcept function ends in std::terminate, which keeps the test
  // framework from catching it first. The pattern covers the whole error output, including the
  // full stop added to the message.
  EXPECT_EXIT(
      []() noexcept {
        TCodeForm* form = nullptr;
        ui::Application().SetTitle("probe-program");
        ui::Application().CreateForm(form);
      }(),
      ::testing::ExitedWithCode(1), "^probe-program: Resource TCodeForm not found\\.\n$");
  // No title is set in this child, so the message starts with streaming_tests instead.
  EXPECT_EXIT([]() noexcept { FailWithoutDisplay(); }(), ::testing::ExitedWithCode(1),
              "^streaming_tests: No display\\.\n$");
}

// At this point the load has succeeded, so the handler's error goes to a message box and
// CreateForm returns normally with the form in place.
TEST_F(FormLoad, ErrorOfOnCreateIsShownAndTheFormStays) {
  const std::vector<std::uint8_t> stream =
      ui::WriteBinaryForm(ui::ReadTextForm("object Form: TProbeForm\n  OnCreate = Fails\nend\n"));
  ui::RegisterFormResource("TProbeForm", stream);
  ui::TApplication app;
  // Handlers report to the process's application object, whose title is the caption.
  const std::string old_title = ui::Application().Title();
  ui::Application().SetTitle("Probe title");
  TProbeForm* form = nullptr;
  app.CreateForm(form);
  ui::Application().SetTitle(old_title);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "FormCreate went wrong.");
  EXPECT_EQ(boxes_[0].caption, "Probe title");
  EXPECT_EQ(boxes_[0].type, ui::mtError);
  EXPECT_TRUE(boxes_[0].buttons.Contains(ui::mbOK));
}

TEST_F(FormLoad, ShownMessagesEndWithAFullStopOnlyWhenNeeded) {
  ui::TApplication app;
  // The rule compares the last character with the full stop: those that sort after it, such as
  // letters, digits and '?', get one added. The bracket is 0x29 and the full stop 0x2E, so that
  // text stays as it is, and so does an empty one.
  const std::pair<const char*, const char*> cases[] = {
      {"Division by zero", "Division by zero."},
      {"Already ends.", "Already ends."},
      {"Asks?", "Asks?."},  // '?' sorts after '.'
      {"Ends with a digit 0", "Ends with a digit 0."},
      {"Ends with a bracket)", "Ends with a bracket)"},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) {
    // Emptied for each message, so the count of one belongs to the current case.
    boxes_.clear();
    app.ShowException(rtl::Exception(message));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, shown) << message;
  }
}

TEST_F(FormLoad, TimerReportsAFailingHandlerAndKeepsRunning) {
  ui::TTimer timer(nullptr);
  int calls = 0;
  timer.SetOnTimer([&calls](ui::TObject*) {
    ++calls;
    throw rtl::EDivByZero();
  });
  // Ticks are triggered by hand, so the test does not wait for time to pass. The error must end
  // inside Tick, since nothing here catches it.
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].text, "Division by zero.");
  // A failing handler does not switch the timer off, so each further tick calls it again and shows
  // another box.
  EXPECT_TRUE(timer.Running());
}

}  // namespace
