/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe and publishes
 * it in DISPLAY.
 */
#include "tests/support/private_xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dm::test {

pid_t StartPrivateXvfb(const std::string& screen, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "cannot make a pipe for Xvfb";
    return -1;
  }
  // The server needs only the write end, so the read end closes itself on exec.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, a server that dies makes read return 0 instead
  // of leaving the loop to wait out its timeout.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    *error = "cannot start Xvfb (install xvfb, or run with a DISPLAY)";
    return -1;
  }
  // Xvfb writes the display number it took once it accepts clients.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    StopPrivateXvfb(pid);
    *error = "Xvfb did not report a display";
    return -1;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

void StopPrivateXvfb(pid_t server) {
  // Start's -1 may be passed straight in. Without this check, kill would take 0 as the caller's
  // process group and -1 as every process it may signal.
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

}  // namespace dm::test
