// The monitor's form description as text: loaded into a TMonitorForm with every error named by
// its line and property, and the bindings checked before anything runs.
#pragma once

#include <string>
#include <string_view>

#include "ui/streaming/FormTree.h"

namespace mon {

class TMonitorForm;

// Loads `text` (a form description of class TMonitorForm) into `form`, then checks that every
// binding names a graph, no graph is bound twice, and "input" is named only when `have_input`.
// Raises rtl::EReadError "Error reading <object>.<property>: <what> at line <n>" (or
// rtl::EClassNotFound naming the line) for the first problem; the form keeps no component
// of the form description then.
void LoadFormText(TMonitorForm& form, std::string_view text, bool have_input);

}  // namespace mon
