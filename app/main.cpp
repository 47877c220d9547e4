// Dunmarrow: start-up flags, then the window or the headless host.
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

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const dm::CommandLine line = dm::ParseCommandLine(args);
  const std::string program = argc > 0 ? argv[0] : "dunmarrow";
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
  if (line.Options.Headless) return dm::RunHeadless(line.Options, game);
#ifdef DM_HAVE_WINDOW
  return dm::RunWindowed(line.Options, game);
#else
  std::cerr << program << ": this build has no window; run with --headless\n";
  return 2;
#endif
}
