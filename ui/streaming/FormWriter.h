/// @file
/// Saving a root component (a form) and the components it owns as a form description: each
/// published property that is stored, in published order, sub-objects by dotted names.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/Component.h"
#include "ui/streaming/FormTree.h"

namespace ui {

/// Raises rtl::EClassNotFound for a component (or collection item) whose class is not
/// registered; rtl::EOutOfMemory when memory runs out.
TObjectNode SaveFormTree(TComponent& root);
std::vector<std::uint8_t> SaveForm(TComponent& root);  ///< the binary stream

}  // namespace ui
