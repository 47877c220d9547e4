#include "tests/platform/window/xvfb_display.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/private_xvfb.h"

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
    pid_ = StartPrivateXvfb("1920x1080x24", &error_);
    if (pid_ <= 0) return;
    ready_ = true;
  }

  void TearDown() override {
    StopPrivateXvfb(pid_);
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
