/*
 * Keeps the one application object, which passes a new form through the loader, makes it the main
 * form where none is set, and shows exceptions as message boxes. The loader is shared by the whole
 * process and reaches only forms constructed after it is set.
 */
#include "ui/forms/Application.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/forms/Dialogs.h"

namespace ui {
namespace {

TApplication::TFormLoader& Loader() {
  static TApplication::TFormLoader loader;
  return loader;
}

std::string ProgramName() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), title_(ProgramName()) {}

void TApplication::SetFormLoader(TFormLoader loader) {
  Loader() = std::move(loader);
}

void TApplication::FormConstructed(TForm& form, const std::function<void()>& undo) {
  try {
    if (Loader()) Loader()(form);
  } catch (...) {
    // The form must still exist while `undo` runs; after the delete the caller's reference is
    // dead.
    undo();
    delete &form;
    throw;
  }
  if (main_form_ == nullptr) main_form_ = &form;
  form.DoCreate();
}

void TApplication::HandleException(TObject* /*sender*/) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(rtl::Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  // "Disk full" gains a full stop, "Done." and "Done!" do not; the cast keeps UTF-8 bytes from
  // counting as negative.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  ShowMessageBox(TMessageBox{message, title_, mtError, TMsgDlgButtons{mbOK}, 0});
}

TApplication& Application() {
  // Never destroyed: forms still alive at exit must not be freed after the libraries they use.
  static TApplication* application = new TApplication;
  return *application;
}

}  // namespace ui
