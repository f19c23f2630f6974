/*
 * Forks a child that runs the function with its output on two pipes, while the parent collects
 * both until they close, then reaps the child and sorts its wait status into a ChildResult.
 * Processor time is limited by the kernel inside the child, waiting time by the parent's deadline.
 */
#include "tests/support/Child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tesra_test {

namespace {

// Status a child uses to say that the function returned normally.
constexpr int kReturnedStatus = 213;

}  // namespace

ChildResult RunInChild(const std::function<void()>& fn, int timeoutMs) {
  ChildResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  // Text still buffered here would be copied by fork and turn up in the child's captured output
  // too.
  std::fflush(nullptr);
  std::cout.flush();
  std::cerr.flush();
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    return result;
  }
  if (pid == 0) {
    // SIGXCPU at the budget, SIGKILL a second later should it be caught;
    // no core file either way.
    const rlim_t seconds = static_cast<rlim_t>(timeoutMs > 0 ? (timeoutMs + 999) / 1000 : 1);
    // Whole seconds, rounded up: 1500 ms gives a soft limit of 2 and a hard one of 3.
    const rlimit cpu{seconds, seconds + 1}, core{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_CORE, &core);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    fn();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors inherited from the parent, hence the
    // flushes by hand above.
    _exit(kReturnedStatus);
  }
  // Without this the parent itself would hold the pipes open, and read would never report their
  // end.
  close(outPipe[1]);
  close(errPipe[1]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBlockedChildMs);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    int n = poll(fds, 2, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      // A hang-up may still leave data to read, so only a result of 0 or an error retires the
      // pipe; poll ignores an entry whose fd is -1.
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);

  int wstatus = 0;
  rusage usage{};
  while (wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(wstatus) && (WTERMSIG(wstatus) == SIGXCPU || WTERMSIG(wstatus) == SIGKILL)) {
    const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
    // SIGKILL can also come from elsewhere, so here it counts only when the processor time reached
    // the limit; a kill at the deadline has set the flag already.
    if (WTERMSIG(wstatus) == SIGXCPU || cpuMs >= timeoutMs) result.timedOut = true;
  }
  if (WIFEXITED(wstatus)) {
    result.exited = true;
    result.status = WEXITSTATUS(wstatus);
    if (result.status == kReturnedStatus) {
      result.returned = true;
      result.exited = false;
    }
  } else if (WIFSIGNALED(wstatus)) {
    result.status = WTERMSIG(wstatus);
  }
  return result;
}

}  // namespace tesra_test
