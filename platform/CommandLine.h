#pragma once
// Building a Windows command line from an argument vector (internal to
// platform/).
#include <string>
#include <vector>

namespace platform::detail {

// Joins arguments the way a Windows program receives them: the program
// name always in double quotes (as the shell starts programs), every other
// argument quoted only when it is empty or holds a blank, a tab or a
// quote, with backslashes before a quote doubled and the quote escaped.
std::string QuoteCommandLine(const std::vector<std::string>& args);

// The process's own arguments, from /proc/self/cmdline.
std::vector<std::string> ProcessArguments();

}  // namespace platform::detail
