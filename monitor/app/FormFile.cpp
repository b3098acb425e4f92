#include "FormFile.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "MonitorForm.h"
#include "MonitorSource.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/controls/GraphicControl.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/TextForm.h"

namespace mon {

namespace {

// The line of the object or property at `path` ("MonitorForm.Cpu.Bevel"), as far as the tree
// knows it: the property's, else the innermost object's.
ui::TSourcePos FindLine(const ui::TObjectNode& root, std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = path.find('.', start);
    // For the last part `dot` is npos, so the count is larger than what is left and substr stops
    // at the end.
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  const ui::TObjectNode* node = &root;
  std::size_t i = 1;  // parts[0] names the root
  // Goes down while a child bears the next name. The first part without one starts the property's
  // name, whose parts are joined with dots again below, so a dotted property is found too.
  for (; i < parts.size(); ++i) {
    const ui::TObjectNode* child = nullptr;
    for (const ui::TObjectNode& c : node->children)
      if (c.name == parts[i]) child = &c;
    if (child == nullptr) break;
    node = child;
  }
  std::string property;
  for (std::size_t j = i; j < parts.size(); ++j) {
    if (!property.empty()) property += '.';
    property += parts[j];
  }
  for (const ui::TPropertyNode& p : node->properties)
    if (p.name == property) return p.where;
  // A property the text never gives, such as a missing Graph, gets the line of the object that
  // lacks it.
  return node->where;
}

[[noreturn]] void Fail(const ui::TObjectNode& tree, const std::string& path,
                       const std::string& what) {
  throw rtl::EReadError("Error reading " + rtl::PrintableText(path + ": " + what) +
                        FindLine(tree, path).Describe());
}

// Sizes beyond what a window system can show would only make pictures that no memory holds:
// they are refused as they are assigned, before a graph draws at that size.
void CheckSize(const ui::TObjectNode& tree, const std::string& path, ui::TComponent& root) {
  constexpr std::int64_t kMaxSize = 16384;
  const std::size_t dot = path.rfind('.');
  const std::string_view property = std::string_view(path).substr(dot + 1);
  if (property != "Width" && property != "Height") return;
  const std::string_view object = std::string_view(path).substr(0, dot);
  const auto* control = dynamic_cast<const ui::TControl*>(
      object.find('.') == std::string_view::npos
          ? &root
          : root.FindComponent(std::string(object.substr(object.rfind('.') + 1))));
  if (control == nullptr) return;
  const bool form = control == &root;
  const bool width = property == "Width";
  const std::int64_t value = width ? control->Width() : control->Height();
  // A form needs a client area of a pixel at least inside its frame.
  const std::int64_t least =
      form ? (width ? ui::TForm::kFrameWidth : ui::TForm::kFrameHeight) + 1 : 0;
  if (value < least || value > kMaxSize)
    Fail(tree, path,
         std::to_string(value) + " out of range " + std::to_string(least) + " to " +
             std::to_string(kMaxSize));
}

// Frees what the form description made, so that a form refused is as it was.
void FreeLoaded(TMonitorForm& form) {
  while (form.ComponentCount() > 0) delete form.Components(form.ComponentCount() - 1);
}

void CheckBindings(TMonitorForm& form, const ui::TObjectNode& tree, bool have_input) {
  std::set<const ui::TGraphicControl*> bound;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto* b = dynamic_cast<const TMonitorSource*>(form.Components(i));
    if (b == nullptr) continue;
    const std::string path = form.Name() + "." + b->Name();
    if (b->Graph() == nullptr) Fail(tree, path + ".Graph", "no graph to feed");
    if (!bound.insert(b->Graph()).second)
      Fail(tree, path + ".Graph", "graph " + b->Graph()->Name() + " is fed by another binding");
    if (b->Source() == "input" && !have_input)
      Fail(tree, path + ".Source", "'input' is the command line's stream: give - or --command");
  }
}

// The text reader names the line of what it cannot read; the line itself shows the property.
std::string WithLineText(const std::string& message, std::string_view text) {
  constexpr std::string_view kAt = " at line ";
  const std::size_t at = message.rfind(kAt);
  if (at == std::string::npos) return message;
  std::size_t line = 0;
  for (std::size_t i = at + kAt.size(); i < message.size(); ++i) {
    if (message[i] < '0' || message[i] > '9' || line > text.size()) return message;
    line = line * 10 + static_cast<std::size_t>(message[i] - '0');
  }
  std::size_t start = 0;
  for (std::size_t n = 1; n < line && start != std::string_view::npos; ++n) {
    start = text.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (line == 0 || start == std::string_view::npos || start >= text.size()) return message;
  std::string_view shown = text.substr(start, text.find('\n', start) - start);
  shown.remove_prefix(std::min(shown.find_first_not_of(" \t"), shown.size()));
  constexpr std::size_t kShown = 60;
  if (shown.empty()) return message;
  return message + ": " + rtl::PrintableText(shown.substr(0, kShown)) +
         (shown.size() > kShown ? "..." : "");
}

}  // namespace

void LoadFormText(TMonitorForm& form, std::string_view text, bool have_input) {
  ui::TObjectNode tree;
  try {
    tree = ui::ReadTextForm(text);
  } catch (const rtl::EReadError& e) {
    throw rtl::EReadError(WithLineText(e.Message(), text));
  }
  if (tree.class_name != form.ClassName())
    throw rtl::EReadError("The form description is of class " + tree.class_name + ", not " +
                          std::string(form.ClassName()) + tree.where.Describe());
  // Setters that refuse a value raise errors of their own kinds; the property being assigned
  // gives them their place.
  std::optional<std::string> assigning;
  ui::TLoadObserver observer;
  observer.before_property = [&](const std::string& path) { assigning = path; };
  observer.after_property = [&](const std::string& path) {
    CheckSize(tree, path, form);
    assigning.reset();
  };
  try {
    ui::LoadForm(form, tree, &observer);
  } catch (const rtl::EFilerError&) {
    throw;
  } catch (const rtl::Exception& e) {
    // Running out of memory included: a graph drawing at the size just given names it.
    if (!assigning) throw;
    Fail(tree, *assigning, e.Message());
  }
  try {
    CheckBindings(form, tree, have_input);
  } catch (...) {
    FreeLoaded(form);
    throw;
  }
}

}  // namespace mon
