#pragma once
// The one header through which the host and the renderer reach the Win32
// API. On Windows it is the system's own; elsewhere it declares the subset
// this program uses, implemented by our layer in platform/.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
// Our subset, ANSI ("A") functions only, split by the system library that
// would hold each call on Windows.
#include "platform/api/WinTypes.h"
#include "platform/api/WinUser.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinReg.h"
#endif
