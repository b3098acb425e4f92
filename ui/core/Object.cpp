#include "ui/core/Object.h"

#include <string>

#include "rtl/Exceptions.h"

namespace ui {

void TPersistent::Assign(const TPersistent* src) {
  if (src != nullptr) {
    src->AssignTo(this);
    return;
  }
  AssignTo(this);  // nothing knows how to take nil: report it as this class's own failure
}

void TPersistent::AssignTo(TPersistent* dest) const {
  std::string source = dest == this ? std::string("nil") : std::string(ClassName());
  throw rtl::EConvertError("Cannot assign a " + source + " to a " + std::string(dest->ClassName()));
}

}  // namespace ui
