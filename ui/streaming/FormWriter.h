// Saving a root component (a form) and the components it owns as a form description: each
// published property that is stored, in published order, sub-objects by dotted names.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/Component.h"
#include "ui/streaming/FormTree.h"

namespace ui {

// Raises rtl::EClassNotFound for a component whose class is not registered.
TObjectNode SaveFormTree(TComponent& root);
std::vector<std::uint8_t> SaveForm(TComponent& root);  // the binary stream

}  // namespace ui
