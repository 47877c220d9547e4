#include "app/command_line.h"

#include <cstdio>

#include "platform/engine/parse_number.h"
#include "platform/engine/platform_services.h"

namespace dm {

std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "Drive cargo across the wild country.\n\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --data-dir DIR         where progress and preferences live\n"
         "                         (default: $XDG_DATA_HOME/dunmarrow or ~/.local/share/dunmarrow)\n"
         "  --headless             no window and no sound device; simulated clock\n"
         "  --script FILE          run automation commands from FILE ('-' for standard input);\n"
         "                         headless without a script reads standard input\n"
         "  --run-seconds N        quit after N seconds of (simulated) time\n"
         "  --audio-capture FILE   also write everything the game sounds to a WAV file\n"
         "  --size WxH             window size (default 1280x720)\n"
         "  --fullscreen           start in fullscreen (F11 toggles)\n"
         "  --verbose              log informational lines too\n"
         "  --pause-in-background  stop the game while its window is not focused\n"
         "  --scene NAME           start in scene NAME (\"TestDrive\": a developer's test drive,\n"
         "                         in builds with the developer tools)\n"
         "  --ads-fill-rate R      share of advert requests that get a video, 0..1 (default 1)\n"
         "  --ads-load-latency S   seconds an advert takes to load\n"
         "  --ads-video-seconds S  length of the house video\n"
         "\nAutomation commands: docs/automation.md\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  line.Options.DataDir = Platform::DefaultDataPath();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        line.Error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      line.ShowHelp = true;
    } else if (a == "--version") {
      line.ShowVersion = true;
    } else if (a == "--headless") {
      line.Options.Headless = true;
    } else if (a == "--fullscreen") {
      line.Options.Fullscreen = true;
    } else if (a == "--verbose") {
      line.Options.Verbose = true;
    } else if (a == "--pause-in-background") {
      line.Options.PauseWhenUnfocused = true;
    } else if (a == "--data-dir") {
      if (auto v = value("--data-dir")) line.Options.DataDir = *v;
    } else if (a == "--script") {
      if (auto v = value("--script")) line.Options.Script = *v;
    } else if (a == "--audio-capture") {
      if (auto v = value("--audio-capture")) line.Options.AudioCapture = *v;
    } else if (a == "--run-seconds") {
      if (auto v = value("--run-seconds")) {
        const std::optional<double> seconds = ParseFiniteNumber(*v);
        if (!seconds || *seconds <= 0)
          line.Error = "--run-seconds needs a positive number, not \"" + *v + "\"";
        else
          line.Options.RunSeconds = *seconds;
      }
    } else if (a == "--size") {
      if (auto v = value("--size")) {
        int w = 0, h = 0, used = 0;
        char x = 0;
        // %n says how much of the value the size took: "1280x720abc" is a typo, not 1280x720.
        if (std::sscanf(v->c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 || std::size_t(used) != v->size() ||
            x != 'x' || w < 320 || h < 240 || w > 16384 || h > 16384)
          line.Error = "--size needs WIDTHxHEIGHT, at least 320x240, not \"" + *v + "\"";
        else
          line.Options.WindowWidth = w, line.Options.WindowHeight = h;
      }
    } else if (a == "--scene") {
      if (auto v = value("--scene")) line.FirstScene = *v;
    } else if (a == "--ads-fill-rate" || a == "--ads-load-latency" || a == "--ads-video-seconds") {
      if (auto v = value(a.c_str())) line.AdsSettings.emplace_back(a.substr(6), *v);
    } else {
      line.Error = "unknown option \"" + a + "\"";
    }
    if (!line.Error.empty()) break;
  }
  if (line.Options.Headless && !line.Options.Script && line.Options.RunSeconds <= 0) line.Options.Script = "-";
  return line;
}

}  // namespace dm
