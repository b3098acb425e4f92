#include "ui/forms/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/PopupMenuWindow.h"
#include "ui/menus/PopupMenu.h"

namespace ui {
namespace {

// The message of the exception `current`.
std::string MessageOf(const std::exception_ptr& current) {
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

// A message as it is shown: a "." added when its last character sorts after ".".
std::string AsShown(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

// An exception that leaves main (or a noexcept function) ends the program as the class
// library's run-time does: its message, after the program's name, and exit code 1, not an
// abort. No box: the window system's state is unknown here.
[[noreturn]] void EndOnUncaughtException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) std::abort();  // ended for another reason: a broken invariant
  const std::string message = AsShown(MessageOf(current));
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", Application().Title().c_str(), message.c_str());
  std::_Exit(1);
}

// Installed as the program starts, as the class library's run-time installs its handler for
// the exceptions nothing catches: an error before any form exists (no display) ends the same.
[[maybe_unused]] const std::terminate_handler kReplacedHandler =
    std::set_terminate(EndOnUncaughtException);

std::string ProgramName() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // For a program at /opt/app/tool.bin the title is "tool"; when the link can't be read it is
  // empty.
  return ec ? std::string() : exe.stem().string();
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), title_(ProgramName()) {}

void TApplication::SetFormLoader(TFormLoader loader) {
  Application().form_loader_ = std::move(loader);
}

void TApplication::SetWindowSystem(TWindowSystem* system) {
  // A hint of the system that goes must not outlive it.
  Application().hints_.PointerLeft();
  Application().window_system_ = system;
  if (system != nullptr)
    TPopupMenu::SetTracker([](TPopupMenu& menu, TPoint at) -> TMenuItem* {
      TWindowSystem* shown_on = WindowSystem();
      return shown_on != nullptr ? TPopupMenuWindow::Track(*shown_on, menu, at) : nullptr;
    });
  else
    TPopupMenu::SetTracker({});
}

void TApplication::CancelModes() {
  hints_.Cancel();
  if (TPopupMenuWindow* popup = TPopupMenuWindow::Active()) popup->Close();
  if (main_form_ != nullptr) main_form_->CancelMode();
}

TWindowSystem* TApplication::WindowSystem() {
  return Application().window_system_;
}

void TApplication::Run() {
  // Resets the flag on every way out, the early return and the exceptions included; otherwise a
  // later Run would skip its loop.
  struct Again {
    bool& terminated;
    ~Again() { terminated = false; }
  } again{terminated_};
  if (main_form_ == nullptr) return;
  TWindowSystem* system = WindowSystem();
  if (system == nullptr)
    throw rtl::EInvalidOperation("No window system to show the main form " + main_form_->Name());
  // A Terminate before Run skips only the loop; the owned components are still destroyed below.
  if (!terminated_) system->RunMessageLoop(*this, *main_form_);
  // The loop is over: nothing is handled while the forms go (each frees its controls first).
  main_form_ = nullptr;
  DestroyComponents();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == main_form_) main_form_ = nullptr;
}

void TApplication::FormConstructed(TForm& form, bool load, const std::function<void()>& undo) {
  try {
    // The process's loader, also for another application object (a test's).
    const TFormLoader& loader = Application().form_loader_;
    if (load && loader) loader(form);
  } catch (...) {
    undo();
    delete &form;
    throw;
  }
  if (main_form_ == nullptr) main_form_ = &form;
  form.DoCreate();
}

void TApplication::HandleException(TObject* /*sender*/) {
  const std::exception_ptr current = std::current_exception();
  if (current) ShowError(MessageOf(current));
}

void TApplication::ShowException(const std::exception& e) {
  ShowError(e.what());
}

void TApplication::ShowError(const std::string& what) {
  std::string message = AsShown(what);
  // A handler that fails on every tick would open boxes faster than anyone closes them.
  if (error_box_open_) {
    ++errors_while_open_;
    last_error_ = std::move(message);
    return;
  }
  struct Open {
    TApplication& application;
    ~Open() {
      application.error_box_open_ = false;
      application.errors_while_open_ = 0;
      application.last_error_.clear();
    }
  } open{*this};
  error_box_open_ = true;
  ShowMessageBox(TMessageBox{message, title_, mtError, TMsgDlgButtons{mbOK}, 0});
  while (errors_while_open_ > 0) {
    const int count = std::exchange(errors_while_open_, 0);
    const std::string last = std::exchange(last_error_, std::string());
    const std::string summary =
        count == 1
            ? "1 more error came while the error box was open:"
            : rtl::IntToStr(count) + " more errors came while the error box was open; the last:";
    ShowMessageBox(TMessageBox{summary + "\n\n" + last, title_, mtError, TMsgDlgButtons{mbOK}, 0});
  }
}

TApplication& Application() {
  // Never destroyed: forms still alive at exit must not be freed after the libraries they use.
  static TApplication* application = new TApplication;
  return *application;
}

}  // namespace ui
