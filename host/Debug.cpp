/*
 * Hands trace texts to one process-wide sink, and drops them while that is null.
 */
#include "host/Debug.h"

namespace {

DebugSink sink = nullptr;

}  // namespace

void Debug(const char* text) {
  if (sink) sink(text);
}

DebugSink SetDebugSink(DebugSink next) {
  DebugSink previous = sink;
  sink = next;
  return previous;
}
