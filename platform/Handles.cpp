/*
 * Counts one static value upwards; the first handle returned is 0x00100004.
 */
#include "platform/Handles.h"

namespace platform::detail {

uintptr_t NewHandleValue() {
  static uintptr_t next = 0x00100000;
  next += 4;
  return next;
}

}  // namespace platform::detail
