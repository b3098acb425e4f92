// The demonstration's form description: its text source, the embedded stream, the objects it
// creates with their stored values and order of assignment, and the generated tile picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "Marble.h"
#include "Resources.h"
#include "VantrelProbe.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Picture.h"
#include "ui/graphics/Png.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassRegistry.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormWriter.h"
#include "ui/streaming/TextForm.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the line ends as stored, since the text is compared byte for byte. A file that
// cannot be opened gives an empty string, which the caller must check for.
std::string Form1Text() {
  std::ifstream in(std::string(VANTREL_TEST_INPUTS) + "/../../demo/Form1.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
Bytes Embedded() {
  auto s = Form1Resource();
  return Bytes(s.begin(), s.end());
}

// Counts repaint requests that reach the form, and what the graphs looked like meanwhile.
class TCountingForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  int requests = 0;
  void InvalidateRect(const ui::TRect& area) override {
    ++requests;
    TForm1::InvalidateRect(area);
  }
};

class DemoForm : public ::testing::Test {
 protected:
  // Loading a form looks its classes up by name, so they must be registered first. This runs
  // before each test in the same process, so repeated registration has to be harmless.
  void SetUp() override { RegisterDemoClasses(); }
};

TEST_F(DemoForm, TextSourceAndEmbeddedStreamAreTheSameDescription) {
  const std::string text = Form1Text();
  ASSERT_FALSE(text.empty());
  // Both directions are compared exactly: a change to Form1.txt needs the embedded stream made
  // anew, and the text must be laid out just as WriteTextForm writes it.
  EXPECT_EQ(ui::WriteBinaryForm(ui::ReadTextForm(text)), Embedded());
  EXPECT_EQ(ui::WriteTextForm(ui::ReadBinaryForm(Embedded())), text);
}

TEST_F(DemoForm, GeneratorStillMakesThePictureTheFormCarries) {
  const ui::TObjectNode root = ui::ReadBinaryForm(Embedded());
  ASSERT_GE(root.children.size(), 1u);
  const ui::TObjectNode& tile = root.children[0];
  ASSERT_EQ(tile.name, "TileImage1");
  // Points into root's own nodes, so root must stay alive and unchanged while it is used.
  const ui::TPropertyNode* data = nullptr;
  for (const auto& p : tile.properties)
    if (p.name == "Picture.Data") data = &p;
  ASSERT_NE(data, nullptr);
  // Twelve bytes more than the 10794 of the BMP file itself, which
  // TileIsAnEightBitGreyBmpWithACoreHeader checks.
  EXPECT_EQ(data->value.bytes.size(), 10806u);
  EXPECT_EQ(data->value.bytes, demo_gen::MarblePictureData());
}

// Reads n bytes, at most four, lowest byte first: 2A 2A 00 00 gives 0x2A + 0x2A * 256 = 10794. The
// caller must keep at + n within the buffer.
std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= std::uint32_t{b[at + i]} << (8 * i);
  return v;
}

TEST_F(DemoForm, TileIsAnEightBitGreyBmpWithACoreHeader) {
  const Bytes bmp = demo_gen::MarbleTileBmp();
  // 14 bytes of file header, 12 of core header and 256 palette entries of 3 bytes make 794, where
  // the pixels start; 100 rows of 100 bytes follow. A row of 100 is already a multiple of four, so
  // it needs no padding.
  ASSERT_EQ(bmp.size(), 10794u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le(bmp, 2, 4), 10794u);
  EXPECT_EQ(Le(bmp, 6, 4), 0u);  // both reserved fields
  EXPECT_EQ(Le(bmp, 10, 4), 794u);
  // The header's size is what marks it as a core header, in which width and height take two bytes
  // each and palette entries have no fourth byte.
  EXPECT_EQ(Le(bmp, 14, 4), 12u);
  EXPECT_EQ(Le(bmp, 18, 2), 100u);
  EXPECT_EQ(Le(bmp, 20, 2), 100u);
  EXPECT_EQ(Le(bmp, 22, 2), 1u);
  EXPECT_EQ(Le(bmp, 24, 2), 8u);
  // Entry i is the grey (i, i, i), so a pixel's byte is its grey level. That is why the
  // generator's greys can be compared directly with the file's pixel bytes below.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(bmp[26 + 3 * i + c], i) << "palette entry " << i;

  const Bytes greys = demo_gen::MarbleGreys();
  // A set is sorted and without duplicates: its size counts the distinct levels, and its ends are
  // the darkest and the lightest.
  std::set<int> levels(greys.begin(), greys.end());
  EXPECT_EQ(levels.size(), 40u);
  EXPECT_EQ(*levels.begin(), 165);
  EXPECT_EQ(*levels.rbegin(), 255);
  double sum = 0;
  for (auto g : greys) sum += g;
  EXPECT_NEAR(sum / greys.size(), 240, 5);
  // Bottom-up rows: the file's first pixel row is the picture's last.
  EXPECT_TRUE(std::equal(greys.end() - 100, greys.end(), bmp.begin() + 794));
}

// Across the wrap the picture must continue as it does between any two neighbouring
// columns (rows): compared with the typical step inside, the seam is no jump.
TEST_F(DemoForm, TileRepeatsWithoutSeams) {
  const Bytes g = demo_gen::MarbleGreys();
  constexpr int n = demo_gen::kTileSize;
  auto at = [&](int x, int y) { return static_cast<int>(g[y * n + x]); };
  // The mean absolute grey difference between two columns, over all rows. A mean keeps one rough
  // pixel from deciding the outcome.
  auto column_step = [&](int x0, int x1) {
    double d = 0;
    for (int y = 0; y < n; ++y) d += std::abs(at(x0, y) - at(x1, y));
    return d / n;
  };
  auto row_step = [&](int y0, int y1) {
    double d = 0;
    for (int x = 0; x < n; ++x) d += std::abs(at(x, y0) - at(x, y1));
    return d / n;
  };
  double inner_columns = 0, inner_rows = 0;
  // There are n - 1 neighbouring pairs inside the tile, hence the division by n - 1 below. The
  // pair (n - 1, 0) is the seam and is left out of the average.
  for (int i = 0; i + 1 < n; ++i) {
    inner_columns += column_step(i, i + 1);
    inner_rows += row_step(i, i + 1);
  }
  inner_columns /= n - 1;
  inner_rows /= n - 1;
  EXPECT_LT(column_step(n - 1, 0), 2 * inner_columns);
  EXPECT_LT(row_step(n - 1, 0), 2 * inner_rows);
  // A picture that does not wrap would show its seam: the control case of this measure.
  EXPECT_GT(column_step(n / 2, 0), 2 * inner_columns);

  // Writes three tiles side by side for looking at, only when the variable names a directory.
  // Nothing is checked on it.
  if (const char* out = std::getenv("VANTREL_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    ui::TSurface strip(3 * n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < 3 * n; ++x) {
        // x % n starts the tile again every n columns, and the one grey level goes into red, green
        // and blue alike.
        std::uint32_t v = g[y * n + x % n];
        strip.Row(y)[x] = v << 16 | v << 8 | v;
      }
    ui::SavePng(strip, std::string(out) + "/tile_strip.png");
  }
}

TEST_F(DemoForm, LoadsTheObjectsWithTheirStoredValuesInOrder) {
  TForm1* form = nullptr;
  ui::Application().CreateForm(form);
  ASSERT_NE(form, nullptr);
  // The test takes ownership at once, so the form is also deleted when a later ASSERT returns
  // early.
  std::unique_ptr<TForm1> owned(form);

  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Left(), 331);
  EXPECT_EQ(form->Top(), 154);
  EXPECT_EQ(form->Width(), 301);
  EXPECT_EQ(form->Height(), 243);
  // Eight less than the width of 301; the frame takes the rest. The tile image, aligned to the
  // top, has this same width below.
  EXPECT_EQ(form->ClientWidth(), 293);
  EXPECT_EQ(form->Caption(), "Vantrel & TileImage Example");
  EXPECT_EQ(form->Font().Charset(), ui::DEFAULT_CHARSET);
  EXPECT_EQ(form->Font().Color(), ui::clWindowText);
  EXPECT_EQ(form->Font().Height(), -11);
  EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
  EXPECT_TRUE(form->Font().Style().Empty());
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->TextHeight(), 13);

  // Creation order, and the four controls parented by the form.
  ASSERT_EQ(form->ComponentCount(), 5);
  const char* names[] = {"TileImage1", "Vantrel1", "Vantrel2", "Vantrel3", "Timer1"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form->Components(i)->Name(), names[i]);
  ASSERT_EQ(form->ControlCount(), 4);
  EXPECT_EQ(form->Controls(0), form->TileImage1);
  EXPECT_EQ(form->Controls(3), form->Vantrel3);
  ASSERT_NE(form->Timer1, nullptr);
  // The loading flag must be gone from every component once the form is created, or setters could
  // go on behaving as during loading.
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(form->Components(i)->ComponentState().Contains(ui::csLoading));

  ctl::TTileImage& tile = *form->TileImage1;
  EXPECT_EQ(tile.Left(), 0);
  EXPECT_EQ(tile.Top(), 0);
  EXPECT_EQ(tile.Width(), 293);
  EXPECT_EQ(tile.Height(), 121);
  EXPECT_EQ(tile.Align(), ui::alTop);
  EXPECT_TRUE(tile.TileImage());
  ASSERT_NE(tile.Picture()->Graphic(), nullptr);
  EXPECT_EQ(tile.Picture()->Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(tile.Picture()->Width(), 100);
  EXPECT_EQ(tile.Picture()->Height(), 100);

  // One row for each graph with the values that differ between them; those common to all three
  // stand as literals in the loop. A null tile means that the graph must have no tile reference.
  struct Graph {
    ctl::TVantrel* g;
    int left, top, width, height;
    const char* after;
    ui::TPanelBevel bevel;
    ui::TColor bg, fg, text;
    const char* desc;
    int divisor, line_pos;
    bool show_line;
    ctl::TTileImage* tile;
    int max, min;
    ctl::TViewStyle view;
  };
  const Graph graphs[] = {
      {form->Vantrel1, 8, 24, 169, 65, "", ui::bvRaised, ui::clBtnFace, ui::clRed, ui::clWindowText,
       "", 100, 40, true, &tile, 100, -100, ctl::vsGraph},
      {form->Vantrel2, 208, 40, 57, 41, "AfterString", ui::bvNone, ui::clBtnFace, ui::clRed,
       ui::clWindowText, "sin(x)", 100, 0, false, &tile, 100, -20, ctl::vsLabels},
      {form->Vantrel3, 120, 136, 88, 65, "", ui::bvLowered, ui::clBlack, ui::clWhite, ui::clRed, "",
       0, 0, false, nullptr, 100, -20, ctl::vsGraph},
  };
  for (const Graph& e : graphs) {
    ASSERT_NE(e.g, nullptr);
    // Adds the graph's name to any failure in this pass, since all three run through the same
    // lines.
    SCOPED_TRACE(e.g->Name());
    EXPECT_EQ(e.g->Left(), e.left);
    EXPECT_EQ(e.g->Top(), e.top);
    EXPECT_EQ(e.g->Width(), e.width);
    EXPECT_EQ(e.g->Height(), e.height);
    EXPECT_EQ(e.g->AfterString().Str(), e.after);
    EXPECT_EQ(e.g->BetweenSpace(), 3);
    EXPECT_EQ(e.g->Bevel(), e.bevel);
    EXPECT_EQ(e.g->ColorBg(), e.bg);
    EXPECT_EQ(e.g->ColorFg(), e.fg);
    EXPECT_EQ(e.g->ColorText(), e.text);
    EXPECT_EQ(e.g->DescString(), e.desc);
    EXPECT_TRUE(e.g->DispUpper());
    EXPECT_TRUE(e.g->DispAfter());
    EXPECT_EQ(e.g->Divisor(), e.divisor);
    EXPECT_EQ(e.g->LinePos(), e.line_pos);
    EXPECT_EQ(e.g->ShowLine(), e.show_line);
    EXPECT_EQ(e.g->TileImage(), e.tile);
    EXPECT_EQ(e.g->Image(), nullptr);
    EXPECT_EQ(e.g->ValueMax(), e.max);
    EXPECT_EQ(e.g->ValueMin(), e.min);
    EXPECT_EQ(e.g->ViewStyle(), e.view);
    EXPECT_EQ(e.g->LinePen()->Color(), ui::clBlack);
  }
  EXPECT_EQ(form->Timer1->Interval(), 10u);
  EXPECT_TRUE(form->Timer1->Enabled());
  EXPECT_TRUE(form->Timer1->Running());
  // The number 8 in both the low and the high 16 bits, 524296 in all; the shift binds before the
  // or.
  EXPECT_EQ(form->Timer1->DesignInfo(), 8 | 8 << 16);
  // The timer is already running, but no loop has run here to deliver a tick, so the count starts
  // at 0.
  EXPECT_EQ(form->Counter(), 0);

  // The objects save back, byte for byte, to the stream they came from (the tile bitmap keeps
  // the file it was loaded from while its pixels are unchanged).
  EXPECT_EQ(ui::SaveForm(*form), Embedded());

  // The timer is bound to the form's handler: a tick feeds the graphs.
  form->Timer1->Tick();
  EXPECT_EQ(form->Counter(), 1);
  // -20 is also the ValueMin stored for Vantrel3 in the table above.
  EXPECT_EQ(form->Vantrel3->Value(5), -20);

  if (const char* out = std::getenv("VANTREL_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    // Draws the whole client area into the form's own surface, so the picture can be saved without
    // a window.
    form->PaintArea(ui::TRect{0, 0, form->ClientWidth(), form->ClientHeight()});
    ui::SavePng(form->Surface(), std::string(out) + "/form1_loaded.png");
  }
}

// The drawings that setters make while the form loads use the plain background (no tile
// reference yet); DescString in the graph view requests no repaint, ViewStyle does; the tile
// references arrive after every object has its properties.
TEST_F(DemoForm, AssignmentsHappenInTheOrderThatMatters) {
  // Built directly and not through the application, so that LoadForm can be called with an
  // observer.
  TCountingForm1 form(nullptr);
  std::map<std::string, int> repaints;  // requests made by each property's assignment
  std::vector<std::string> drawn_with_tiles;
  std::vector<std::string> order;
  // Snapshots shared by the two callbacks: before_property sets them and after_property takes the
  // difference. This relies on each property's pair of calls being finished before the next one
  // begins.
  int before = 0;
  std::uint64_t drawings_before = 0;
  // Finds the graph a property path belongs to, or null for other objects. rfind at position 0
  // tests for a prefix, and the closing dot keeps a longer name such as Vantrel10 from matching
  // Vantrel1.
  auto graph_of = [&form](const std::string& path) -> ctl::TVantrel* {
    if (path.rfind("Form1.Vantrel1.", 0) == 0) return form.Vantrel1;
    if (path.rfind("Form1.Vantrel2.", 0) == 0) return form.Vantrel2;
    if (path.rfind("Form1.Vantrel3.", 0) == 0) return form.Vantrel3;
    return nullptr;
  };
  ui::TLoadObserver observer;
  observer.before_property = [&](const std::string& path) {
    before = form.requests;
    ctl::TVantrel* g = graph_of(path);
    drawings_before = g != nullptr ? ctl::TVantrelProbe::Drawings(*g) : 0;
  };
  observer.after_property = [&](const std::string& path) {
    order.push_back(path);
    // Adds up, so a property assigned more than once keeps the requests of all its assignments.
    repaints[path] += form.requests - before;
    ctl::TVantrel* g = graph_of(path);
    // The tile reference is read after the assignment. A TileImage assignment that drew at once
    // would therefore be listed too, not only properties set after it.
    if (g != nullptr && ctl::TVantrelProbe::Drawings(*g) != drawings_before &&
        g->TileImage() != nullptr)
      drawn_with_tiles.push_back(path);
  };
  ui::LoadForm(form, Form1Resource(), &observer);

  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(drawn_with_tiles.empty()) << drawn_with_tiles.front();
  EXPECT_EQ(repaints["Form1.Vantrel2.DescString"], 0);
  EXPECT_GT(repaints["Form1.Vantrel2.ViewStyle"], 0);
  // The two references come last, Vantrel1's first.
  ASSERT_GE(order.size(), 2u);
  // The size check above must be an ASSERT, since size() - 2 would wrap around on a shorter list.
  EXPECT_EQ(order[order.size() - 2], "Form1.Vantrel1.TileImage");
  EXPECT_EQ(order.back(), "Form1.Vantrel2.TileImage");
  // The name in the stream must have been resolved to the very object the form holds, not to a
  // copy.
  EXPECT_EQ(form.Vantrel1->TileImage(), form.TileImage1);
}

TEST_F(DemoForm, PublishedOrderOfTheGraphFollowsTheControlsFirst) {
  std::vector<std::string> names;
  for (const ui::TPropInfo* p : ui::GetClassInfo("TVantrel").Properties()) names.push_back(p->name);
  // Whole lists are compared, so a property added, dropped or moved fails here. DescString stands
  // before ViewStyle, so while loading it is set in the view the graph starts with. TileImage
  // stands before ValueMax, yet the load assigns it last because it refers to another object.
  const std::vector<std::string> expected = {"Name",        "Tag",
                                             "Left",        "Top",
                                             "Width",       "Height",
                                             "Cursor",      "Hint",
                                             "AfterString", "BetweenSpace",
                                             "Bevel",       "ColorBg",
                                             "ColorFg",     "ColorText",
                                             "DescString",  "DispUpper",
                                             "DispAfter",   "Divisor",
                                             "Image",       "LinePen",
                                             "LinePos",     "ParentShowHint",
                                             "PopupMenu",   "ShowHint",
                                             "ShowLine",    "TileImage",
                                             "ValueMax",    "ValueMin",
                                             "ViewStyle",   "Visible",
                                             "OnDragDrop",  "OnDragOver",
                                             "OnEndDrag",   "OnMouseDown",
                                             "OnMouseMove", "OnMouseUp",
                                             "OnStartDrag"};
  EXPECT_EQ(names, expected);
}

// A stream of 42 bytes does not choose how much memory the program takes: a form of 100000 by
// 100000 pixels is refused as running out of memory, and the program's own form loads after it.
TEST_F(DemoForm, AFormTooLargeToHoldIsRefusedAsOutOfMemory) {
  const Bytes stream = ui::WriteBinaryForm(
      ui::ReadTextForm("object Form1: TForm1\n  Width = 100000\n  Height = 100000\nend\n"));
  // Makes sure the input really is tiny, so the size asked for comes from the two numbers in it
  // and not from the amount of data.
  ASSERT_EQ(stream.size(), 42u);
  {
    // The inner block destroys the refused form before the next one is made, so its destructor is
    // tried after a failed load as well.
    TForm1 form(nullptr);
    try {
      ui::LoadForm(form, stream);
      // Reached only if nothing was thrown. At 32 bits a pixel, 10^10 pixels would take 40 GB.
      ADD_FAILURE() << "a form of 10^10 pixels was loaded";
    } catch (const rtl::EOutOfMemory& e) {
      EXPECT_EQ(e.Message(), "Out of memory");
    }
    // A refused load must not leave components behind in the form.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
  // A fresh form loads in full, which shows that the refusal left nothing behind that disturbs
  // later loads.
  TForm1 form(nullptr);
  ui::LoadForm(form, Embedded());
  EXPECT_EQ(form.ComponentCount(), 5);
  EXPECT_EQ(form.ClientWidth(), 293);
}

}  // namespace
