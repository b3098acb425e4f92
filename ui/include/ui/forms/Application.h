// TApplication: the program's application object. It creates forms (the first becomes the
// main form), owns them, and reports exceptions that leave event handlers in an error box.
// The message loop arrives with the window system.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <type_traits>

#include "ui/core/Component.h"
#include "ui/forms/Form.h"

namespace ui {

class TApplication : public TComponent {
 public:
  TApplication();
  std::string_view ClassName() const override { return "TApplication"; }

  void Initialize() {}

  // The caption of error boxes; the program's file name until set.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  TForm* MainForm() const { return main_form_; }

  // Creates a form of class T owned by the application. `reference` holds the new object
  // before its constructor runs, as code reached during construction may use it. The form is
  // then loaded from its description (see SetFormLoader) and its OnCreate runs. On failure
  // the form is freed, `reference` is null and the exception passes on.
  template <class T>
  void CreateForm(T*& reference);

  // Inside a catch block: shows the exception being handled (ShowException); `sender` is
  // where it was caught.
  void HandleException(TObject* sender);
  // A modal error box with the message, a "." added when its last character sorts after
  // ".", and the title as caption.
  void ShowException(const std::exception& e);

  // Loads a new form from its description; installed by the streaming layer. Without one,
  // CreateForm only constructs.
  using TFormLoader = std::function<void(TForm&)>;
  static void SetFormLoader(TFormLoader loader);

 private:
  void FormConstructed(TForm& form, const std::function<void()>& undo);

  std::string title_;
  TForm* main_form_ = nullptr;
};

// The process's application object.
TApplication& Application();

template <class T>
void TApplication::CreateForm(T*& reference) {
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
  FormConstructed(*form, [&reference] { reference = nullptr; });
}

}  // namespace ui
