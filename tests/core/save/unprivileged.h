#pragma once
// Runs a check in a child process, so limits set there stay there; RunUnprivileged also drops
// root, so a folder without write permission really refuses writes when the tests run as root.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace dm::test {

// What `body` returned, or -1 when the child could not run or died.
inline int RunInChild(const std::function<int()>& body, bool dropRoot = false) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (dropRoot && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline int RunUnprivileged(const std::function<int()>& body) { return RunInChild(body, true); }

}  // namespace dm::test
