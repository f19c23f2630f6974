#pragma once
// The message queue and timers (internal to platform/).
#include "platform/Win32.h"

namespace platform::detail {

// Adds an input message (mouse, keys) to the queue, after the posted ones.
void QueueInput(const MSG& msg);
// Drops the posted and input messages and the timers of a window that is
// going away.
void ForgetWindowMessages(HWND window);
// True once a back end has stopped the run; every GetMessageA then returns
// WM_QUIT.
bool RunStopped();
// Forgets every message, timer and the stop.
void ResetMessages();

}  // namespace platform::detail
