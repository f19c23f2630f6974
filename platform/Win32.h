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
#error "our Win32 layer for this system is not built yet"
#endif
