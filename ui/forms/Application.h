#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/core/Component.h"
#include "ui/forms/Form.h"
#include "ui/forms/HintController.h"
#include "ui/forms/TimerSchedule.h"
#include "ui/forms/WindowSystem.h"

namespace ui {

/// The program's application object. It creates forms (the first becomes the
/// main form), owns them, runs the message loop of a window system and reports exceptions that
/// leave event handlers in an error box.
class TApplication : public TComponent {
 public:
  /// Titled with the program's file name. A program uses the one Application() gives.
  TApplication();
  std::string_view ClassName() const override { return "TApplication"; }

  /// Does nothing; kept so that a program starts as the class library's do.
  void Initialize() {}

  /// The caption of error boxes; the program's file name until set.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }  ///< Stores, for the next box.
  /// The first form CreateForm or CreateNewForm made; null before, and once it is freed.
  TForm* MainForm() const { return main_form_; }
  /// The program's icon as an ICO file; the window system puts it on the main window.
  std::span<const std::uint8_t> Icon() const { return icon_; }
  /// Copies the bytes; the window Run opens shows them.
  void SetIcon(std::span<const std::uint8_t> ico) { icon_.assign(ico.begin(), ico.end()); }

  /// Creates a form of class T owned by the application; the first form created (this way or
  /// by CreateNewForm) becomes the main form. `reference` holds the new object before its
  /// constructor runs, as code reached during construction may use it. The form is then loaded
  /// from its form description (see SetFormLoader) and its OnCreate runs. On failure the form is
  /// freed, `reference` is null and the exception passes on: rtl::EResNotFound ("Resource TMyForm
  /// not found") for a class without a description. An exception that no one catches ends the
  /// program with its message on standard error and exit code 1.
  template <class T>
  void CreateForm(T*& reference);
  /// The same for a form made in code (see TForm::CreateNew): T's constructor builds it and no
  /// form description is read. T may be TForm itself.
  template <class T>
  void CreateNewForm(T*& reference);

  /// Shows the main form and runs the message loop until its window is closed or Terminate is
  /// called, then frees the forms and everything else the application owns. Returns at once
  /// without a main form; raises EInvalidOperation without a window system. Afterwards
  /// Terminated is false again, so that another main form can be run.
  void Run();
  /// Ends the message loop once the message or tick being handled is done. Called before Run,
  /// Run shows nothing.
  void Terminate() { terminated_ = true; }
  /// Terminate was called and Run has not yet returned.
  bool Terminated() const { return terminated_; }

  /// The running timers of the process's application object, which its message loop ticks
  /// while Run runs; every TTimer registers here as it starts and stops.
  TTimerSchedule& Timers() { return timers_; }

  /// Hints: whether they show, the pause before one shows (500 ms), the pause when the pointer
  /// comes from a control whose hint showed (50 ms), how long one stays (2500 ms), and the hint
  /// window's colour (clInfoBk). See HintController.h for the rules.
  bool ShowHint() const { return hints_.ShowHint(); }
  void SetShowHint(bool value) { hints_.SetShowHint(value); }     ///< See THintController.
  int HintPause() const { return hints_.HintPause(); }            ///< See THintController.
  void SetHintPause(int value) { hints_.SetHintPause(value); }    ///< See THintController.
  int HintShortPause() const { return hints_.HintShortPause(); }  ///< See THintController.
  /// See THintController.
  void SetHintShortPause(int value) { hints_.SetHintShortPause(value); }
  int HintHidePause() const { return hints_.HintHidePause(); }  ///< See THintController.
  /// See THintController.
  void SetHintHidePause(int value) { hints_.SetHintHidePause(value); }
  TColor HintColor() const { return hints_.HintColor(); }          ///< See THintController.
  void SetHintColor(TColor value) { hints_.SetHintColor(value); }  ///< See THintController.
  /// Hides the hint; it shows again once the pointer is on another control.
  void CancelHint() { hints_.Cancel(); }
  /// The hints of the main form's window, which the pointer's routing drives.
  THintController& Hints() { return hints_; }
  /// Ends what the pointer was doing (the main form's capture, a click, a drag), closes a popup
  /// menu and hides the hint: a modal window takes the input.
  void CancelModes();

  /// Inside a catch block: shows the exception being handled (ShowException); `sender` is
  /// where it was caught.
  void HandleException(TObject* sender);
  /// A modal error box with the message, a "." added when its last character sorts after
  /// ".", and the title as caption. While that box is open the loop goes on, and further errors
  /// are counted instead of opening boxes over it; when it closes, one more box shows how many
  /// came and the message of the last.
  void ShowException(const std::exception& e);

  /// Loads a new form from its form description; installed by the streaming layer. Without one,
  /// CreateForm only constructs.
  using TFormLoader = std::function<void(TForm&)>;
  /// Installs the loader (ui::RegisterStandardClasses does); an empty one removes it.
  static void SetFormLoader(TFormLoader loader);
  /// The window system Run uses; not owned (null: none). Installed by the platform layer.
  /// Popup menus show on it while it is installed.
  static void SetWindowSystem(TWindowSystem* system);
  /// The window system installed; null for none.
  static TWindowSystem* WindowSystem();

 protected:
  /// Forgets the main form when it is freed.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  template <class T>
  void MakeForm(T*& reference, bool load);
  void FormConstructed(TForm& form, bool load, const std::function<void()>& undo);
  /// ShowException's box for the message `what`.
  void ShowError(const std::string& what);

  std::string title_;
  TForm* main_form_ = nullptr;
  std::vector<std::uint8_t> icon_;
  bool terminated_ = false;
  THintController hints_;
  TTimerSchedule timers_;
  /// The seams the layers above install (SetFormLoader, SetWindowSystem); those of the
  /// process's application object are the ones used.
  TFormLoader form_loader_;
  TWindowSystem* window_system_ = nullptr;
  bool error_box_open_ = false;
  int errors_while_open_ = 0;
  std::string last_error_;
};

/// The process's application object.
TApplication& Application();

template <class T>
void TApplication::CreateForm(T*& reference) {
  MakeForm(reference, true);
}

template <class T>
void TApplication::CreateNewForm(T*& reference) {
  MakeForm(reference, false);
}

template <class T>
void TApplication::MakeForm(T*& reference, bool load) {
  static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  T* form = nullptr;
  try {
    form = ::new (memory) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  FormConstructed(*form, load, [&reference] { reference = nullptr; });
}

}  // namespace ui
