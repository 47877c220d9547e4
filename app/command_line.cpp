/*
 * Turns the program's arguments into a CommandLine and supplies the help text. ParseCommandLine
 * walks the arguments once, left to right; flags that take a value fetch it through one local
 * helper, and numbers go through the two strict parsers first. Trouble is reported in
 * CommandLine::Error, not by exceptions or exit, so the caller has to check it before using the
 * options. Rules that involve several flags are applied after the walk, which makes them
 * independent of the flags' order.
 */
#include "app/command_line.h"

#include <charconv>
#include <cctype>

#include "platform/engine/parse_number.h"
#include "platform/engine/platform_services.h"

namespace dm {
namespace {

// Option values take one form of number: plain decimal ("30", "0.5", "2e1"). Hex, leading
// blanks and signs that strtod would also take are refused, as trailing characters are.
std::optional<double> DecimalNumber(const std::string& text) {
  // A leading minus is let through so that the caller can refuse "-5" with its own message; "+5"
  // and " 5" stop here.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-'))
    return std::nullopt;
  // Lets through only characters that a decimal number can contain, which stops "0x10" at the "x"
  // and "-inf" at the "i". Their order is not checked, so "1-2" passes this loop and is left to
  // ParseFiniteNumber.
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')
      return std::nullopt;
  }
  return ParseFiniteNumber(text);
}

// A whole decimal number of at most five digits (every window size fits), nothing around it.
std::optional<int> SizePart(std::string_view text) {
  // Five digits give at most 99999, so the value fits an int.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use and still reports success, so the end
  // must be compared as well: "720x5" would otherwise read as 720. It also accepts a leading
  // minus, hence the sign test.
  if (failure != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
  return value;
}

}  // namespace

// Nothing ties this text to the parser, so a flag added to or changed in ParseCommandLine has to
// be updated here by hand.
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
         "  --replay FILE          play a saved drive back (headless or in the window) and print\n"
         "                         the hash of its end state; it runs in a scratch data folder\n"
         "  --audio-capture FILE   also write everything the game sounds to a WAV file\n"
         "  --size WxH             window size (default 1280x720)\n"
         "  --fullscreen           start in fullscreen (F11 toggles)\n"
         "  --gles                 draw through OpenGL ES 3.0, as on phones (DM_GL_CONTEXT=es\n"
         "                         in the environment does the same)\n"
         "  --verbose              log informational lines too\n"
         "  --pause-in-background  stop the game while its window is not focused\n"
         "  --scene NAME           start in scene NAME (\"TestDrive\": a developer's test drive,\n"
         "                         in builds with the developer tools)\n"
         "  --ads-fill-rate R      share of advert requests that get a video, 0..1 (default 1)\n"
         "  --ads-load-latency S   seconds an advert takes to load\n"
         "  --ads-video-seconds S  length of the house video\n"
         "\nAutomation commands: docs/automation.md\n";
}

// Expects the arguments without the program name, because the first element is already read as an
// option.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Set before the walk so that --data-dir can replace it.
  line.Options.DataDir = Platform::DefaultDataPath();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the argument after the current flag. On success it moves the index on, so the loop
    // does not read the value as an option; on failure it sets Error and returns nothing, and the
    // walk ends at the bottom of this pass.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        line.Error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      // "--data-dir --headless" is a forgotten value, not a folder named "--headless".
      if (args[i + 1].starts_with("--")) {
        line.Error = std::string(flag) + " needs a value, not the option \"" + args[i + 1] + "\"";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a later wrong flag can set Error alongside ShowHelp.
      line.ShowHelp = true;
    } else if (a == "--version") {
      line.ShowVersion = true;
    } else if (a == "--headless") {
      line.Options.Headless = true;
    } else if (a == "--fullscreen") {
      line.Options.Fullscreen = true;
    } else if (a == "--gles") {
      line.Options.Gles = true;
    } else if (a == "--verbose") {
      line.Options.Verbose = true;
    } else if (a == "--pause-in-background") {
      line.Options.PauseWhenUnfocused = true;
    } else if (a == "--data-dir") {
      if (auto v = value("--data-dir")) line.Options.DataDir = *v;
    } else if (a == "--script") {
      if (auto v = value("--script")) line.Options.Script = *v;
    } else if (a == "--replay") {
      if (auto v = value("--replay")) line.Options.Replay = *v;
    } else if (a == "--audio-capture") {
      if (auto v = value("--audio-capture")) line.Options.AudioCapture = *v;
    } else if (a == "--run-seconds") {
      if (auto v = value("--run-seconds")) {
        const std::optional<double> seconds = DecimalNumber(*v);
        // Zero is refused too, because a RunSeconds of zero or less is read further down as no
        // time limit given.
        if (!seconds || *seconds <= 0)
          line.Error = "--run-seconds needs a positive number, not \"" + *v + "\"";
        else
          line.Options.RunSeconds = *seconds;
      }
    } else if (a == "--size") {
      if (auto v = value("--size")) {
        // Each side whole and in range as written: "1280x720abc" is a typo, and a width past
        // the range of int must not wrap round to a valid one.
        const std::string_view text = *v;
        // Splits at the first "x": "1280x720" gives "1280" and "720". With no "x" both sides are
        // empty optionals, and a second "x" ends up in the height, where SizePart refuses it.
        const std::size_t x = text.find('x');
        const std::optional<int> w = x == std::string_view::npos ? std::nullopt : SizePart(text.substr(0, x));
        const std::optional<int> h = x == std::string_view::npos ? std::nullopt : SizePart(text.substr(x + 1));
        if (!w || !h || *w < 320 || *h < 240 || *w > 16384 || *h > 16384)
          line.Error = "--size needs WIDTHxHEIGHT, at least 320x240, not \"" + *v + "\"";
        else
          line.Options.WindowWidth = *w, line.Options.WindowHeight = *h;
      }
    } else if (a == "--scene") {
      if (auto v = value("--scene")) line.FirstScene = *v;
    } else if (a == "--ads-fill-rate" || a == "--ads-load-latency" || a == "--ads-video-seconds") {
      if (auto v = value(a.c_str())) {
        // Checks only the form of the number. The value is passed on as text under the flag's name
        // without its first six characters, so "--ads-fill-rate" becomes "fill-rate".
        if (!DecimalNumber(*v))
          line.Error = a + " needs a decimal number, not \"" + *v + "\"";
        else
          line.AdsSettings.emplace_back(a.substr(6), *v);
      }
    } else {
      line.Error = "unknown option \"" + a + "\"";
    }
    // The first error wins; later arguments are not read, so they can't overwrite the message.
    if (!line.Error.empty()) break;
  }
  // A headless run with no script, replay or time limit takes its commands from standard input.
  // Any one of the three switches this default off.
  if (line.Options.Headless && !line.Options.Script && !line.Options.Replay && line.Options.RunSeconds <= 0)
    line.Options.Script = "-";
  // The default script set just above can't trigger this, since it is given only when there is no
  // replay. An earlier error keeps its place.
  if (line.Options.Replay && line.Options.Script && line.Error.empty()) line.Error = "--replay plays a drive by itself; it takes no --script";
  return line;
}

}  // namespace dm
