#pragma once
// The flags a player or tester passes to the game.
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_session.h"

namespace dm {

struct CommandLine {
  HostOptions Options;
  bool ShowHelp = false;
  bool ShowVersion = false;
  std::string Error;  // non-empty: the flags were wrong
  std::string FirstScene;  // non-empty: start in this scene instead of the welcome scene
  // Advert SDK settings by name ("fill-rate", "load-latency", "video-seconds"), applied at start.
  std::vector<std::pair<std::string, std::string>> AdsSettings;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);

}  // namespace dm
