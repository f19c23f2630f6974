#pragma once
// Modal dialogs and their controls (internal to platform/).
#include "platform/Win32.h"

namespace platform::detail {

// Makes the built-in classes "#32770" (dialogs), "BUTTON" and "STATIC"
// known; harmless to call again.
void RegisterBuiltinClasses();
// The control that gets the focus when a dialog is activated.
HWND DialogFocusTarget(HWND dialog);
// The innermost modal dialog that is running, or null.
HWND ActiveDialog();
// Forgets the stack of running dialogs.
void ResetDialogs();

// Dialog base units of our layer: a dialog unit is 6/4 pixels across and
// 13/8 pixels down, whatever the font.
constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

}  // namespace platform::detail
