#pragma once
// Handle values of our layer (internal to platform/). Every window, device
// context, GDI object, registry key, module and process gets a value from
// one counter that is never reused, so a stale handle, a handle of the
// wrong kind or a made-up number never names a live object: each kind of
// object lives in its own table, and a lookup that misses fails the call
// as Win32 documents instead of touching memory.
#include <cstdint>

namespace platform::detail {

// The next unused handle value. Values start far above the small numbers a
// command line or a test is likely to invent, and step by 4 as real handles
// do.
uintptr_t NewHandleValue();

template <typename H>
H ToHandle(uintptr_t value) {
  return reinterpret_cast<H>(value);
}

template <typename H>
uintptr_t FromHandle(H handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace platform::detail
