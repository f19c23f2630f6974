#pragma once
// The system's screen-saver password and the optional system agents. The
// outside functions live in system libraries that are loaded for each call
// and released after it; a missing library or function takes the allowing
// path, silently.
#include "platform/Win32.h"

// Loads a library of the system from the system directory only, never from
// the program's folder or the current directory; null when it is missing.
HMODULE LoadSystemLibrary(const char* name);

// Asks the system to verify the password before the full-screen saver
// closes. Nonzero: the saver may close (also when no check is possible or
// the system does its own, as the NT family does).
BOOL VerifyPassword(HWND window);

// Runs the system's password-change dialog with window as its parent.
void ChangePassword(HWND window);

// Nonzero when a system agent reports itself present.
BOOL CheckHots();

// Tells the system agents that the screen-saver settings changed.
void NotifyHots();
