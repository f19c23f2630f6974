#pragma once
// Symbolic names of window messages, for tracing.

// Returns the name of a window message ("WM_TIMER" for 0x0113), or "WM_????"
// for a number that has none in the table. The text is static; the caller
// does not free it.
const char* MessageName(unsigned message);
