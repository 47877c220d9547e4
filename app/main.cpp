// Dunmarrow: start-up flags, then the window or the headless host.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dunmarrow_game.h"
#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/engine/log.h"
#ifdef DM_HAVE_WINDOW
#include "platform/window/window_host.h"
#endif

namespace {

// Returns the process exit code. Headless is tested first, so it wins even in a build that has a
// window; program is read only in the build without one.
int Run(const dm::HostOptions& options, const dm::GameDescription& game, [[maybe_unused]] const std::string& program) {
  if (options.Headless) return dm::RunHeadless(options, game);
#ifdef DM_HAVE_WINDOW
  return dm::RunWindowed(options, game);
#else
  std::cerr << program << ": this build has no window; run with --headless\n";
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const dm::CommandLine line = dm::ParseCommandLine(args);
  const std::string program = argc > 0 ? argv[0] : "dunmarrow";
  // A parse error is tested before help and version, so a bad command line exits with 2 even when
  // it also asks for either.
  if (!line.Error.empty()) {
    std::cerr << program << ": " << line.Error << "\n\n" << dm::UsageText(program);
    return 2;
  }
  if (line.ShowHelp) {
    std::cout << dm::UsageText(program);
    return 0;
  }
  dm::GameDescription game = dm::DunmarrowGame();
  if (!line.FirstScene.empty()) game.FirstScene = line.FirstScene;
  if (line.ShowVersion) {
    std::cout << game.Name << " " << game.Version << "\n";
    return 0;
  }
  dm::Log::SetVerbose(line.Options.Verbose);
  if (!line.AdsSettings.empty()) {
    // Starts from the current settings, so names not given keep their values. The edited copy is
    // installed only after each pair is accepted; the first refusal exits before that.
    dm::AdsSdkSettings ads = dm::GetAdsSdkSettings();
    for (const auto& [name, value] : line.AdsSettings) {
      std::string error;
      if (!ads.Set(name, value, &error)) {
        std::cerr << program << ": --ads-" << name << ": " << error << "\n";
        return 2;
      }
    }
    dm::SetAdsSdkSettings(ads);
  }
  dm::HostOptions options = line.Options;
  // A drive played back pays its gold into a scratch copy of the recorded progress, never into
  // the player's own save.
  std::filesystem::path scratch;
  if (options.Replay) {
    std::error_code ec;
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "dunmarrow-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << program << ": cannot make a scratch data folder for the replay in " << pattern << "\n";
      return 2;
    }
    scratch = pattern;
    // Replaces whatever data folder the command line gave.
    options.DataDir = scratch;
  }
  const int code = Run(options, game, program);
  // scratch stays empty unless a replay set it. The error_code overload keeps a failed delete from
  // throwing, so the run's own code is still returned.
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  return code;
}
