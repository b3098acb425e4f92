// The monitor's form description: the built-in layouts load, and every kind of error in a form
// file is refused with its line and its property, leaving the form without its components.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "MonitorSource.h"
#include "Registration.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"

namespace {

// Views the bytes in place without copying them, so the result is good only as long as the bytes
// are. The length comes from the span, and no terminating zero is needed.
std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// GoogleTest builds a new fixture for each test, so no test sees components that another one
// loaded into `form`.
class MonitorFormFile : public ::testing::Test {
 protected:
  // Runs after `form` is constructed but before the test body, so the classes are known by the
  // first load.
  MonitorFormFile() { mon::RegisterMonitorClasses(); }
  mon::TMonitorForm form{nullptr};
};

TEST_F(MonitorFormFile, BuiltInLayoutsBindEveryGraph) {
  // Each tuple holds the layout's text, the flag handed to LoadFormText and the number of
  // TMonitorSource components expected.
  for (auto [text, input, graphs] : {std::tuple{Text(MonitorFormText()), false, 5},
                                     std::tuple{Text(InputFormText()), true, 4}}) {
    mon::TMonitorForm f(nullptr);
    mon::LoadFormText(f, text, input);
    int bound = 0;
    for (int i = 0; i < f.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<mon::TMonitorSource*>(f.Components(i))) {
        // A fatal failure leaves the whole test, so after one unbound source the second layout is
        // not tried.
        ASSERT_NE(b->Graph(), nullptr) << b->Name();
        ++bound;
      }
    EXPECT_EQ(bound, graphs);
  }
}

// A small form; each case replaces one line of it.
constexpr std::string_view kForm =
    "object MonitorForm: TMonitorForm\n"    // 1
    "  Width = 200\n"                       // 2
    "  Spacing = 4\n"                       // 3
    "  object Cpu: TVantrel\n"              // 4
    "    Bevel = bvLowered\n"               // 5
    "    ValueMax = 1000\n"                 // 6
    "  end\n"                               // 7
    "  object Strip: TTileImage\n"          // 8
    "  end\n"                               // 9
    "  object CpuSource: TMonitorSource\n"  // 10
    "    Graph = Cpu\n"                     // 11
    "    Source = 'cpu'\n"                  // 12
    "    Interval = 500\n"                  // 13
    "  end\n"                               // 14
    "end\n";

// Counts lines from 1, as the error messages do. The replacement gets its own newline, so an empty
// `with` leaves a blank line and later lines keep their numbers. A line number outside the form
// returns it unchanged.
std::string Replaced(int line, std::string_view with) {
  std::string out;
  int n = 1;
  for (std::size_t start = 0; start < kForm.size(); ++n) {
    const std::size_t end = kForm.find('\n', start) + 1;
    out += n == line ? std::string(with) + "\n" : std::string(kForm.substr(start, end - start));
    start = end;
  }
  return out;
}

TEST_F(MonitorFormFile, TheSmallFormLoads) {
  mon::LoadFormText(form, kForm, false);
  // The cast gives null both for a missing component and for one of another class, so the one
  // check below covers both.
  auto* b = dynamic_cast<mon::TMonitorSource*>(form.FindComponent("CpuSource"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Graph()->Name(), "Cpu");
  EXPECT_EQ(b->Interval(), 500u);
}

TEST_F(MonitorFormFile, ErrorsNameTheLineAndTheProperty) {
  struct Case {
    int line;
    std::string_view text;
    std::vector<std::string_view> message;  // each part must be in the message
  };
  const Case cases[] = {
      // The text itself.
      {5, "    Bevel = 'x", {"line 5"}},
      {5, "    Bevel bvLowered", {"line 5", "Bevel"}},
      {6, "    ValueMax = 1e", {"line 6", "ValueMax = 1e"}},
      {1, "object MonitorForm: TForm1", {"TForm1", "TMonitorForm"}},
      // Classes and properties the registry does not know.
      {8, "  object Strip: TNoSuchClass", {"TNoSuchClass", "line 8"}},
      {5, "    Bevels = bvLowered", {"Cpu.Bevels", "line 5"}},
      // Values of the wrong kind or out of range, for the control's and for ours.
      {5, "    Bevel = bvSideways", {"Cpu.Bevel", "bvSideways", "line 5"}},
      {6, "    ValueMax = 'high'", {"Cpu.ValueMax", "line 6"}},
      {6, "    ValueMax = 99999999999", {"Cpu.ValueMax", "line 6"}},
      {13, "    Interval = 0", {"CpuSource.Interval", "out of range", "line 13"}},
      {13, "    Interval = -5", {"CpuSource.Interval", "line 13"}},
      {3, "  Spacing = 5000", {"MonitorForm.Spacing", "line 3"}},
      {12, "    Source = 'gpu'", {"CpuSource.Source", "gpu", "line 12"}},
      // References that lead nowhere, or to a control of another class.
      {11, "    Graph = Nothing", {"CpuSource.Graph", "Nothing", "line 11"}},
      {11, "    Graph = Strip", {"CpuSource.Graph", "line 11"}},
      // Bindings checked once everything is loaded.
      {11, "", {"CpuSource.Graph", "no graph", "line 10"}},
      {12, "    Source = 'input'", {"CpuSource.Source", "--command", "line 12"}},
  };
  for (const Case& c : cases) {
    // A new form for each case keeps the component count below from depending on earlier cases.
    mon::TMonitorForm f(nullptr);
    const std::string text = Replaced(c.line, c.text);
    try {
      mon::LoadFormText(f, text, false);
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const rtl::EFilerError& e) {
      // Parts are searched for separately, so their order in the message is not checked.
      for (std::string_view part : c.message)
        EXPECT_NE(e.Message().find(part), std::string::npos)
            << "'" << part << "' not in: " << e.Message();
    }
    EXPECT_EQ(f.ComponentCount(), 0) << c.text;
  }
}

TEST_F(MonitorFormFile, AGraphFedTwiceIsRefused) {
  std::string text(kForm);
  text.insert(text.rfind("end\n"),
              "  object Second: TMonitorSource\n    Graph = Cpu\n    Source = 'load'\n  end\n");
  try {
    mon::LoadFormText(form, text, false);
    ADD_FAILURE() << "loaded";
  } catch (const rtl::EReadError& e) {
    EXPECT_NE(e.Message().find("Second.Graph"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("line 16"), std::string::npos) << e.Message();
  }
}

}  // namespace
