/// @file
/// Message boxes. What a box shows goes through a replaceable hook, so that tests (and a program
/// without a window system) can see it; the window system installs its own.
#pragma once

#include <functional>
#include <string>

#include "ui/core/Set.h"

namespace ui {

/// The kind of a box: its icon and its default caption.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;

/// One button a box may have.
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using enum TMsgDlgBtn;
/// The buttons of a box, shown in the order of TMsgDlgBtn.
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

///@{
/// A result of a box: the button that closed it (mrNone: none did).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
///@}

/// What a message box shows.
struct TMessageBox {
  std::string text;                  ///< The message; line feeds break it.
  std::string caption;               ///< empty: the box's type decides ("Error", "Warning", ...)
  TMsgDlgType type = mtInformation;  ///< Its icon and default caption.
  TMsgDlgButtons buttons;            ///< Its buttons; none gives an OK button.
  int help_context = 0;              ///< Kept for the class library's callers; not used.
};

/// The caption a box shows: its own, or its type's.
std::string MessageBoxCaption(const TMessageBox& box);

/// Shows the box and returns when it is closed, with the result.
using TMessageBoxHook = std::function<int(const TMessageBox&)>;

/// Replaces the hook; returns the previous one. The default writes the box to standard error
/// and answers mrOk.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);

/// A modal box with the type's caption; returns the result (mrOk, mrYes, ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int help_context);
/// A box with a caption of its own (the application's title for error reports).
int ShowMessageBox(const TMessageBox& box);

}  // namespace ui
