#pragma once
// Discovery of the external preview tool for "/p scrprev".
#include "platform/Win32.h"

// Finds the top-level window of class "Scrprev", starting the tool when it
// does not run, brings it to the foreground and returns its first child, the
// parent for the preview window. Returns null when any step fails.
HWND CheckForScrprev();
