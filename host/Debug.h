#pragma once
// The trace hook of the host. The saver passes short texts about its
// decisions here; in a normal run they are discarded, so tracing costs
// nothing and shows nothing to the user.

void Debug(const char* text);

// Tests point the hook at a sink to see which path the host took; a null
// sink (the default) discards every text. Returns the previous sink.
using DebugSink = void (*)(const char* text);
DebugSink SetDebugSink(DebugSink sink);
