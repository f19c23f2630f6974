#pragma once
// Runs a piece of code in a child process and reports how it ended.
//
// The libraries end the process on some errors ("FATAL - ..." with status
// 0, the builders' "Error ..." lines); such paths are tested by running them
// in a fork and reading the child's standard output, standard error and exit
// status.
#include <functional>
#include <string>

namespace tesra_test {

struct ChildResult {
  bool exited = false;     // ended through exit() or _exit()
  int status = -1;         // exit status when exited, else the signal number
  bool returned = false;   // the function returned instead of ending the process
  bool timedOut = false;   // killed after the time limit
  std::string out;         // everything written to standard output
  std::string err;         // everything written to standard error
};

// Runs fn in a forked child with its standard output and error captured.
// When fn returns, the child ends with _exit and `returned` is set.
// timeoutMs is the CPU time the child may use (what a runaway loop spends,
// however busy the machine is): past it the child is killed and `timedOut`
// is set. A child that waits without using the processor is killed after
// kBlockedChildMs of wall time instead, also with `timedOut` set.
ChildResult RunInChild(const std::function<void()>& fn, int timeoutMs = 20000);

// The wall-clock backstop for a child that blocks: far beyond any child's
// wait on a loaded machine.
constexpr int kBlockedChildMs = 240000;

}  // namespace tesra_test
