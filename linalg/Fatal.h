#pragma once
// The error exit of the matrix library.
//
// Argument errors are not handed back to the caller: the library says what
// went wrong on standard output and ends the process. Callers rely on the
// process ending with status 0, so scripts that run the tools treat the
// message, not the status, as the sign of trouble.

namespace linalg {

// Writes "FATAL - <message>\n" to standard output, flushes the standard
// streams and ends the process with exit status 0. Does not return.
[[noreturn]] void Fatal(const char* message);

}  // namespace linalg
