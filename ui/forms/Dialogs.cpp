/*
 * Sends message boxes to one process-wide hook and hands back its result. MessageDlg fills in a
 * box without a caption and passes it to ShowMessageBox, which first cancels pointer modes and
 * then calls the hook; the hook can ask MessageBoxCaption for the text to put on top.
 */
#include "ui/forms/Dialogs.h"

#include <cstdio>
#include <utility>

#include "ui/forms/Application.h"

namespace ui {
namespace {

const char* TypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return "";
}

int WriteToStderr(const TMessageBox& box) {
  const std::string caption = MessageBoxCaption(box);
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), box.text.c_str());
  return mrOk;
}

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook = WriteToStderr;
  return hook;
}

}  // namespace

std::string MessageBoxCaption(const TMessageBox& box) {
  return box.caption.empty() ? TypeCaption(box.type) : box.caption;
}

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  // An empty hook stands for the default. Storing it as it is would make the next box throw
  // std::bad_function_call.
  if (!hook) hook = WriteToStderr;
  return std::exchange(Hook(), std::move(hook));
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               int help_context) {
  return ShowMessageBox(TMessageBox{text, "", type, buttons, help_context});
}

int ShowMessageBox(const TMessageBox& box) {
  // The box is modal: what the pointer was doing in the forms ends here.
  Application().CancelModes();
  return Hook()(box);
}

}  // namespace ui
