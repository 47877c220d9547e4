#include "tests/platform/window/xvfb_display.h"

#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

// Under LeakSanitizer, also when run without scripts/test's suppression file: what the GL
// driver, X, udev and SDL keep for the life of the process is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libudev\n";
}

namespace dm::test {
namespace {

class XvfbEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // SDL unloads the GL and X libraries it opened when a window host ends, and what they keep
    // for the process would then be reported as leaks from unknown code; kept loaded, it
    // carries their names and the suppressions of scripts/lsan.supp recognise it.
    for (const char* library : {"libGL.so.1", "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6",
                                "libXrandr.so.2", "libXss.so.1", "libXinerama.so.1", "libXfixes.so.3", "libudev.so.1"})
      dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    // The software GL driver sits in the dri folder beside Mesa's GLX library.
    if (void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) {
      link_map* map = nullptr;
      if (dlinfo(mesa, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const std::string folder = std::filesystem::path(map->l_name).parent_path().string();
        dlopen((folder + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
      }
    }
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
