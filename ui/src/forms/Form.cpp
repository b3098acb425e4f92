/*
 * Constructs a form by handing its owner to the base.
 */
#include "ui/forms/Form.h"

namespace ui {

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

}  // namespace ui
