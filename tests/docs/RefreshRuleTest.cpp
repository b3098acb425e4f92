// The refresh rules that the registry holds for the property reference (docs/properties.md) say
// what the setters do: each property is assigned through the registry, first the value it holds
// and then another, and the drawings and repaint requests are counted against its rule's words.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CountingParent.h"
#include "VantrelProbe.h"
#include "ctl/Registration.h"
#include "ctl/Vantrel.h"
#include "ui/streaming/ClassRegistry.h"
#include "ui/streaming/StandardClasses.h"

namespace {

bool Says(const ui::TPropInfo& p, const char* words) {
  return p.refresh.find(words) != std::string::npos;
}

// A value of the property's kind that differs from `held`.
ui::TValue Other(const ui::TPropInfo& p, const ui::TValue& held) {
  using K = ui::TValue::Kind;
  switch (held.kind) {
    case K::kInteger:
      return ui::TValue::Integer(held.integer + 1);
    case K::kBoolean:
      return ui::TValue::Boolean(held.integer == 0);
    case K::kString:
      return ui::TValue::String(held.text + "x");
    case K::kIdent:
      if (p.kind == ui::TPropKind::pkColor) return ui::TValue::Integer(0x123456);
      for (const ui::TIdentName& n : p.idents)
        if (n.name != held.text) return ui::TValue::Ident(std::string(n.name));
      break;
    default:
      break;
  }
  ADD_FAILURE() << p.name << ": no other value for its kind";
  return held;
}

class RefreshRule : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    ui::RegisterStandardClasses();
    ctl::RegisterControls();
  }
};

TEST_P(RefreshRule, SaysWhatTheSetterDoes) {
  const ui::TClassInfo& info = ui::GetClassInfo(GetParam());
  int checked = 0;
  for (const ui::TPropInfo* p : info.Properties()) {
    if (p->refresh.empty() || !p->set) continue;  // the class library's, or not a plain value
    SCOPED_TRACE(p->name + ": " + p->refresh);
    surface_test::CountingParent parent(400, 300);
    ui::TComponent* control = info.Create(&parent);
    auto* as_control = dynamic_cast<ui::TControl*>(control);
    ASSERT_NE(as_control, nullptr);
    as_control->SetParent(&parent);
    const auto* graph = dynamic_cast<const ctl::TVantrel*>(control);
    auto drawings = [graph] {
      return graph != nullptr ? ctl::TVantrelProbe::Drawings(*graph) : std::uint64_t{0};
    };

    const ui::TValue held = p->get(*control);
    for (const bool same : {true, false}) {
      SCOPED_TRACE(same ? "the value held" : "another value");
      parent.requests = 0;
      const auto before = drawings();
      p->set(*control, same ? held : Other(*p, held));
      const bool nothing = same && Says(*p, "compared first");
      const bool draws = !nothing && Says(*p, "drawn at once");
      // The labels view is not shown on a new graph, so its rule requests nothing here.
      const bool repaints =
          !nothing && Says(*p, "repaint requested") && !Says(*p, "only in the labels view");
      if (graph != nullptr) {
        EXPECT_EQ(drawings() - before, draws ? 1u : 0u);
      }
      EXPECT_EQ(parent.requests > 0, repaints);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, RefreshRule, ::testing::Values("TVantrel", "TTileImage"));

}  // namespace
