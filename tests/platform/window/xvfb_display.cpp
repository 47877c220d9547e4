#include "tests/platform/window/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace dm::test {
namespace {

class XvfbEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
      ready_ = true;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "cannot make a pipe for Xvfb";
      return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      pid_ = -1;
      error_ = "cannot start Xvfb (install xvfb, or run with a DISPLAY)";
      return;
    }
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      error_ = "Xvfb did not report a display";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready_ = true;
  }

  void TearDown() override {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  bool Ready(std::string* why) const {
    if (!ready_ && why) *why = error_;
    return ready_;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string error_ = "the display was not set up";
};

XvfbEnvironment* const gEnvironment =
    static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

}  // namespace

bool DisplayReady(std::string* why) { return gEnvironment->Ready(why); }

}  // namespace dm::test
