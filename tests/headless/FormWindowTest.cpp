// The form on the headless system: its window state and OnResize from a form description, and
// the scaling of a form designed at 96 pixels per inch on screens of other resolutions. The
// window state at run time is the contract's (tests/window).
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ctl/Vantrel.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormWriter.h"
#include "ui/streaming/StandardClasses.h"
#include "ui/streaming/TextForm.h"

namespace headless_test {
namespace {

// A form whose OnResize notes the client size it saw.
class TStateForm : public ui::TForm {
 public:
  using TForm::TForm;
  std::string_view ClassName() const override { return "TStateForm"; }
  void FormResize(ui::TObject*) {
    sizes.push_back(std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight()));
  }
  std::vector<std::string> sizes;
};

constexpr char kStateForm[] = R"(object StateForm: TStateForm
  Left = 40
  Top = 30
  Width = 208
  Height = 127
  Caption = 'State'
  WindowState = wsMaximized
  OnResize = FormResize
end
)";

class FormWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ui::RegisterStandardClasses();
    ui::TClassBuilder<TStateForm>("TStateForm", "TForm")
        .Method("FormResize", &TStateForm::FormResize);
    ui::TApplication::SetFormLoader(
        [](ui::TForm& form) { ui::LoadForm(form, ui::ReadTextForm(kStateForm)); });
  }
};

TEST_F(FormWindowTest, WindowStateAndOnResizeComeFromTheFormDescription) {
  TStateForm* form = nullptr;
  ui::Application().CreateForm(form);
  EXPECT_EQ(form->WindowState(), ui::wsMaximized);
  EXPECT_TRUE(form->sizes.empty()) << "no resize while loading";
  // Written back, the state is kept (and wsNormal, the default, would not be written).
  const std::string text = ui::WriteTextForm(ui::SaveFormTree(*form));
  EXPECT_NE(text.find("WindowState = wsMaximized"), std::string::npos) << text;
  EXPECT_NE(text.find("OnResize = FormResize"), std::string::npos) << text;
}

// The demonstration's form loaded on screens of several resolutions: where it is not 96, the
// form's font is scaled to it, and the controls and the client area by the height of "0"
// measured over 13.
TEST(ScreenResolutionTest, TheDemoFormIsScaledByTheScreensResolution) {
  struct Case {
    int pixels_per_inch;
    int font_height;
  };
  for (const Case c : {Case{96, -11}, Case{100, -11}, Case{120, -14}, Case{144, -17}}) {
    SCOPED_TRACE(c.pixels_per_inch);
    ui::THeadlessSystem::TOptions options;
    options.pixels_per_inch = c.pixels_per_inch;
    ui::THeadlessSystem system(options);
    auto form = CreateForm1();
    EXPECT_EQ(form->Font().Height(), c.font_height);
    const int measured = form->MeasureTextHeight();
    EXPECT_EQ(form->TextHeight(), measured);
    auto scaled = [&](int v) { return (v * measured + 6) / 13; };
    EXPECT_EQ(form->Vantrel1->Left(), scaled(8));
    EXPECT_EQ(form->Vantrel1->Width(), scaled(169));
    EXPECT_EQ(form->Vantrel3->Top(), scaled(136));
    // The client area with them (293 x 216 as designed).
    EXPECT_EQ(form->ClientWidth(), scaled(293));
    EXPECT_EQ(form->ClientHeight(), scaled(216));
    if (c.pixels_per_inch <= 100) {
      EXPECT_EQ(measured, 13);
    } else {
      EXPECT_GT(measured, 13);
    }
  }
}

}  // namespace
}  // namespace headless_test
