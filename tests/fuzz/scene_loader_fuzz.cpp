// Feeds arbitrary text to the scene-file loader as a scene of its own, beside the game's real
// pieces and styles (so includes and style names reach real files). A sanitizer report, an
// exception escaping the loader, or a refusal without a reason is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/asset_data.h"
#include "platform/scene/scene_loader.h"
#include "startup/startup_scenes.h"

namespace {

constexpr const char* kFuzzFile = "fuzzed_scene.json";

// A copy of the scenes folder the fuzzer may write its file into, made once per process.
struct FuzzFolder {
  std::filesystem::path Path;
  FuzzFolder() {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    Path = base / ("dm_scene_fuzz_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Path);
    std::filesystem::copy(dm::Assets::Root() / "scenes", Path, std::filesystem::copy_options::recursive);
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
};

FuzzFolder& Folder() {
  static FuzzFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::RegisterStartupSceneTypes();
  Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = Folder().Path;
  {
    std::ofstream out(folder / kFuzzFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  dm::SceneLoader loader(folder, dm::Assets::Root(), dm::SceneTypes::Shared());
  const auto document = loader.Load(kFuzzFile);
  if (!document && loader.Errors().empty()) {
    std::fprintf(stderr, "a refused scene gave no reason\n");
    std::abort();
  }
  return 0;
}
