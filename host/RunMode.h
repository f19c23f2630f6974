#pragma once
// The run mode of the process and the parsing of the command line that
// selects it. The screen-saver machinery of the system starts the module
// with one switch: /s full screen, /p <window> preview, /c [window]
// configuration, /a <window> password change.
#include "platform/Win32.h"

enum ScrModes {
  smNone = 0,      // no recognised switch: nothing to do
  smConfig = 1,    // the configuration dialog
  smPassword = 2,  // the system's password-change dialog
  smPreview = 3,   // a child window inside the preview window of the control panel
  smSaver = 4,     // the full-screen saver with its close rules
};

extern int ScrMode;          // the current run mode, one of ScrModes
extern HINSTANCE hInstance;  // the module instance that WinMain received

// Reads the run mode and the target window (owner of the dialog, parent of
// the password dialog or of the preview) from a full command line whose
// first token is the program name. "/p scrprev" asks CheckForScrprev for the
// parent and a bare "/c" takes the foreground window as the owner. Never
// fails: anything unrecognised gives smNone and a null window.
int ParseCommandLine(const char* commandLine, HWND* target);
