// The form in its window on the headless system: its window state and OnResize from a form
// description, at start-up and at run time, and the scaling of a form designed at 96 pixels
// per inch on screens of other resolutions.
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

TEST_F(FormWindowTest, TheWindowFollowsTheStateAtStartUpAndAtRunTimeBothWays) {
  TStateForm* form = nullptr;
  ui::Application().CreateForm(form);
  std::vector<std::string> log, sizes;
  auto note = [&](const char* what) {
    const auto& w = system->MainWindow();
    log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(w.state)) + " " +
                  std::to_string(w.client.Width()) + "x" + std::to_string(w.client.Height()) +
                  " at " + std::to_string(w.client.Left) + "," + std::to_string(w.client.Top));
  };
  system->At(1 * kMs, [&] { note("start"); });
  system->At(2 * kMs, [&] {
    system->ChangeWindowState(ui::wsNormal);  // the user restores it
    note("restored");
  });
  system->At(3 * kMs, [&] {
    form->SetWindowState(ui::wsMinimized);  // the program minimises it
    note("minimised");
  });
  system->At(4 * kMs, [&] {
    form->SetWindowState(ui::wsNormal);
    system->ResizeWindow(300, 200);
    note("resized");
    sizes = form->sizes;
    ui::Application().Terminate();
  });
  ui::Application().Run();
  EXPECT_EQ(log, (std::vector<std::string>{"start 2 1024x768 at 0,0", "restored 0 200x100 at 44,53",
                                           "minimised 1 200x100 at 44,53",
                                           "resized 0 300x200 at 44,53"}));
  // Once when the window was made (maximised), then at each change of the client size.
  EXPECT_EQ(sizes, (std::vector<std::string>{"1024x768", "200x100", "300x200"}));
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
