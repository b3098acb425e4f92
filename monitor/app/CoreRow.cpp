#include "CoreRow.h"

#include <algorithm>
#include <utility>

#include "ui/streaming/TextForm.h"

namespace mon {

namespace {

constexpr int kRowHeight = 56;

ui::TPropertyNode* Find(ui::TObjectNode& node, std::string_view name) {
  for (ui::TPropertyNode& p : node.properties)
    if (p.name == name) return &p;
  return nullptr;
}

void Set(ui::TObjectNode& node, const std::string& name, ui::TValue value) {
  if (ui::TPropertyNode* p = Find(node, name)) {
    p->value = std::move(value);
    return;
  }
  node.properties.push_back(ui::TPropertyNode{name, std::move(value), {}});
}

ui::TObjectNode Object(std::string class_name, std::string name) {
  ui::TObjectNode node;
  node.class_name = std::move(class_name);
  node.name = std::move(name);
  return node;
}

// The series of a processor's graph, as the strip's own processor graph has them.
ui::TValue Series(const ui::TObjectNode& cpu) {
  for (const ui::TPropertyNode& p : cpu.properties)
    if (p.name == "Series") return p.value;
  return ui::TValue{};
}

}  // namespace

std::string WithCoreRow(std::string_view form_text, int cores) {
  if (cores <= 0) return std::string(form_text);
  ui::TObjectNode form = ui::ReadTextForm(form_text);
  const auto strip = std::find_if(form.children.begin(), form.children.end(),
                                  [](const ui::TObjectNode& c) { return c.name == "Strip"; });
  const auto cpu = std::find_if(form.children.begin(), form.children.end(),
                                [](const ui::TObjectNode& c) { return c.name == "Cpu"; });
  if (strip == form.children.end() || cpu == form.children.end()) return std::string(form_text);
  const std::int64_t top = Find(*strip, "Height")->value.integer;
  const std::int64_t width = Find(*strip, "Width")->value.integer;
  const ui::TValue series = Series(*cpu);

  // The tiles below the strip, and the graphs on them in the order of the processors; the
  // form's FormResize spreads them across its width.
  ui::TObjectNode row = *strip;
  row.name = "CoreStrip";
  Set(row, "Top", ui::TValue::Integer(top));
  Set(row, "Height", ui::TValue::Integer(kRowHeight));
  std::vector<ui::TObjectNode> graphs, bindings;
  for (int i = 0; i < cores; ++i) {
    const std::string cpu_name = "cpu" + std::to_string(i);
    ui::TObjectNode g = Object("TSeriesGraph", "Core" + std::to_string(i));
    Set(g, "Left", ui::TValue::Integer(4 + i * (width - 4) / cores));
    Set(g, "Top", ui::TValue::Integer(top + 4));
    Set(g, "Width", ui::TValue::Integer(std::max<std::int64_t>(1, (width - 4) / cores - 4)));
    Set(g, "Height", ui::TValue::Integer(kRowHeight - 8));
    Set(g, "AfterString", ui::TValue::String(" %"));
    // The row says what it is; each graph only which processor ("#3 12 %" fits its width).
    Set(g, "DescString", ui::TValue::String("#" + std::to_string(i)));
    Set(g, "Divisor", ui::TValue::Integer(10));
    Set(g, "Series", series);
    Set(g, "ShowHint", ui::TValue::Boolean(true));
    Set(g, "ShowScale", ui::TValue::Boolean(false));
    Set(g, "TileImage", ui::TValue::Ident("CoreStrip"));
    Set(g, "ValueMax", ui::TValue::Integer(1000));
    graphs.push_back(std::move(g));
    ui::TObjectNode b = Object("TMonitorSource", "Core" + std::to_string(i) + "Source");
    Set(b, "Graph", ui::TValue::Ident("Core" + std::to_string(i)));
    Set(b, "Source", ui::TValue::String("cpu"));
    Set(b, "Channel",
        ui::TValue::String(cpu_name + " user, " + cpu_name + " system, " + cpu_name + " iowait"));
    bindings.push_back(std::move(b));
  }
  // Controls are made in stream order: the row's tiles after the strip's graphs, the new
  // graphs after the row, the bindings at the end.
  const auto first_binding =
      std::find_if(form.children.begin(), form.children.end(),
                   [](const ui::TObjectNode& c) { return c.class_name == "TMonitorSource"; });
  const std::ptrdiff_t at = first_binding - form.children.begin();
  form.children.insert(form.children.begin() + at, row);
  form.children.insert(form.children.begin() + at + 1, graphs.begin(), graphs.end());
  form.children.insert(form.children.end(), bindings.begin(), bindings.end());
  ui::TPropertyNode* height = Find(form, "Height");
  height->value = ui::TValue::Integer(height->value.integer + kRowHeight);
  return ui::WriteTextForm(form);
}

}  // namespace mon
