#pragma once

namespace polytope {

// Shows a fatal construction error ("Setup failed", "Check failed") to the user.
// The polytope library does not know the window system, so the program that
// has one installs a reporter that shows the text there.
using FailureReporter = void (*)(const char* text);

// Installs a reporter; nullptr restores the default. Returns the previous one.
FailureReporter SetFailureReporter(FailureReporter reporter);

// Reports text through the installed reporter, then ends the process with status 0.
[[noreturn]] void Fail(const char* text);

}  // namespace polytope
