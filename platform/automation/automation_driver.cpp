/*
 * Runs a script of text commands against a live engine and stops at the first line that fails.
 * Each line is split into words, checked against the grammar parsed from the command's usage
 * string, and passed to a handler that runs frames, works a widget or compares state; a failure
 * comes back as a CommandResult and is printed as a JSON error. Queries return JSON by name and
 * serve both the print command and several of the expect commands. Handlers look queries up when
 * they run, so a host may register its own after construction. Log lines collect in one buffer
 * with a single read mark, which the log query and expect-log share and move.
 */
#include "platform/automation/automation_driver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/automation/widget_json.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/host/frame_runner.h"
#include "platform/input/ui_layout.h"

namespace dm {
namespace {

// JSON text for what the driver prints. Script words and game strings (a save, a shared link)
// need not be UTF-8; bytes that are not come out as U+FFFD instead of ending the run, and valid
// text is written exactly as a plain dump would write it.
std::string DumpText(const nlohmann::json& value) {
  // An indent of -1 puts the whole value on one line, and line breaks inside strings are escaped,
  // so each result printed this way takes exactly one line of output.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Strings come out bare, without JSON quotes, so a script can compare a name as plain text; other
// values keep their JSON spelling, such as true, null or 3.
std::string JsonText(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : DumpText(value);
}

// A value from a script matches a JSON value when it has the same text, or the same number.
bool JsonMatches(const nlohmann::json& actual, const std::string& expected) {
  // Equal text settles strings, booleans and null. A JSON string is never compared as a number, so
  // the string "5" does not match 5.0.
  if (JsonText(actual) == expected) return true;
  if (!actual.is_number()) return false;
  const std::optional<double> number = ParseFiniteNumber(expected);
  // The tolerance is relative above 1 and absolute below it: an expected 5000 accepts a difference
  // of 0.5, while an expected 0.5 accepts 0.0001. This lets a script write a rounded decimal for a
  // stored float.
  return number && std::abs(actual.get<double>() - *number) <= 1e-4 * std::max(1.0, std::abs(*number));
}

// Upper bounds of what a script may ask for: past them a run would hang or lose the number to
// a conversion. A day of frames or seconds is more than any test waits.
constexpr double kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 86'400;
constexpr double kMaxTimeScale = 100;
constexpr double kMaxSliderValue = 1e9;

const char* LevelName(Log::Level level) {
  return level == Log::Level::Error ? "error" : level == Log::Level::Warning ? "warning" : "info";
}

// Reads one line of at most `limit` bytes (without its line break). False at the end of the
// input; *tooLong when the line went past the limit (the rest of the input is not read).
bool ReadLine(std::istream& in, std::string* line, std::size_t limit, bool* tooLong) {
  line->clear();
  *tooLong = false;
  // Bytes are taken straight from the stream buffer, so the stream's own end and fail flags are
  // not set; callers must go by the return value.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    // A last line without a line break still counts as a line, even though the input ended; the
    // end is reported only when not a single byte was read.
    if (c == std::char_traits<char>::eof()) return any;
    any = true;
    if (c == '\n') return true;
    // The test comes after the line break check, so a line of exactly `limit` bytes is accepted
    // and only one more byte makes it too long. Memory use stays bounded whatever the input holds.
    if (line->size() == limit) {
      *tooLong = true;
      return true;
    }
    line->push_back(char(c));
  }
}


}  // namespace

// Both bounds are inclusive. When the word is not a number, is out of range, or has a fraction
// although `whole` is set, the result is empty and *error, if given, says what was wanted.
// Handlers rely on the range to make their later casts to integer or float fit.
std::optional<double> NumberArgument(const std::string& word, std::string_view name, double min, double max,
                                     std::string* error, bool whole) {
  const std::optional<double> number = ParseFiniteNumber(word);
  if (number && *number >= min && *number <= max && (!whole || *number == std::floor(*number))) return number;
  const auto bound = [](double value) {
    std::ostringstream text;
    // Whole bounds are printed as integers because a stream's default format would show 10000000
    // as 1e+07. The 1e15 limit keeps the cast well inside the range of long long.
    if (value == std::floor(value) && std::abs(value) < 1e15) text << static_cast<long long>(value);
    else text << value;
    return text.str();
  };
  std::ostringstream wanted;
  wanted << name << " must be " << (whole ? "a whole number" : "a number") << " from " << bound(min) << " to "
         << bound(max) << ", not " << DumpText(word);
  if (error) *error = wanted.str();
  return std::nullopt;
}

// The log sink and the built-in handlers capture `this`, so the driver must stay at the same
// address for as long as it lives.
AutomationDriver::AutomationDriver(Engine& engine, FrameRunner& runner) : engine_(engine), runner_(runner) {
  // Lines are kept for "expect-log" and still reach standard error as they would without us.
  Log::SetSink([this](Log::Level level, std::string_view category, std::string_view message) {
    KeepLogLine(LevelName(level), category, message);
    if (level != Log::Level::Info)
      std::cerr << "[" << category << "] " << LevelName(level) << ": " << message << std::endl;
    else if (Log::Verbose())
      std::cerr << "[" << category << "] " << message << std::endl;
  });
  RegisterBuiltins();
}

// Appends to the buffer that the log query and expect-log read from logAsked_ onwards.
void AutomationDriver::KeepLogLine(std::string level, std::string_view category, std::string_view message) {
  log_.push_back({std::move(level), std::string(category), std::string(message)});
  // The 10001st line drops the oldest 5000 at once, so the costly erase from the front is rare.
  // The read mark is an index and has to move along: 7000 becomes 2000. A mark of 3000 becomes 0,
  // and the unread lines among those dropped can no longer be matched.
  if (log_.size() > 10000) {
    log_.erase(log_.begin(), log_.begin() + 5000);
    logAsked_ = logAsked_ > 5000 ? logAsked_ - 5000 : 0;
  }
}

// Stores the line only; unlike the sink it prints nothing to standard error.
void AutomationDriver::KeepEarlierLogLine(Log::Level level, std::string_view category, std::string_view message) {
  KeepLogLine(LevelName(level), category, message);
}

// The sink holds a pointer to this object, so it has to be replaced before the driver is gone, or
// the next logged line would call into a destroyed object.
AutomationDriver::~AutomationDriver() { Log::SetSink({}); }

// The usage string doubles as the grammar that CheckArguments enforces, so changing its wording
// changes what is accepted. Square brackets mark an optional word, a trailing "..." a repeating
// one, and bars a fixed set of choices. Registering a name again replaces the earlier command.
void AutomationDriver::RegisterCommand(std::string name, std::string usage, CommandHandler handler) {
  Command command;
  // Everything before the first double space is the grammar and the rest is help text: "frames N
  // run N frames" gives "frames N". Without a double space the whole string is the grammar, so a
  // description must be set off by at least two spaces.
  command.Synopsis = usage.substr(0, usage.find("  "));
  std::istringstream words(command.Synopsis);
  std::string word;
  words >> word;  // the command's own name
  while (words >> word) {
    Argument argument;
    // Brackets come off before the dots are looked for, because the dots stand inside them:
    // "[ARGS...]" becomes optional, then repeating, and leaves "ARGS". The words are split at
    // blanks, so a bracketed group cannot contain a space.
    if (word.starts_with('[') && word.ends_with(']')) {
      argument.Optional = true;
      word = word.substr(1, word.size() - 2);
    }
    if (word.ends_with("...")) {
      argument.Repeats = true;
      word.resize(word.size() - 3);
    }
    if (word.find('|') != std::string::npos) {
      // For "true|false" the first pass takes 4 characters from 0 and the second starts at 5 and
      // finds no further bar; the count is then far too large, and substr cuts it off at the end
      // of the word.
      for (std::size_t start = 0;;) {
        const std::size_t bar = word.find('|', start);
        argument.Choices.push_back(word.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
    command.Declared.push_back(std::move(argument));
  }
  command.Usage = std::move(usage);
  command.Handler = std::move(handler);
  commands_[std::move(name)] = std::move(command);
}

// "" when the words fit the declared arguments, else the usage error. Words are matched left to
// right; a repeating argument takes what the arguments after it leave over.
std::string AutomationDriver::CheckArguments(const Command& command, const Arguments& args) {
  // Handlers index their arguments without checking the count, so this check is what keeps those
  // accesses in range.
  const std::vector<Argument>& declared = command.Declared;
  std::size_t required = 0;
  bool unbounded = false;
  for (const Argument& argument : declared) {
    if (!argument.Optional) ++required;
    unbounded = unbounded || argument.Repeats;
  }
  const std::string usage = "usage: " + command.Synopsis;
  // Having at least `required` words also keeps the unsigned subtractions below from wrapping
  // around.
  if (args.size() < required || (!unbounded && args.size() > declared.size())) return usage;
  // Optional arguments are filled in order while words are left for the required ones after.
  std::size_t word = 0, requiredLeft = required;
  // With "QUERY [ARGS...] POINTER VALUE" and 5 words, three are required. QUERY takes the first,
  // leaving 2 required; ARGS then takes 5 - 1 - 2 = 2, and POINTER and VALUE get the last two.
  // With 3 words ARGS takes none.
  for (const Argument& argument : declared) {
    if (!argument.Optional) --requiredLeft;
    std::size_t take = argument.Optional ? 0 : 1;
    if (argument.Repeats) take = args.size() - word - requiredLeft;
    else if (argument.Optional && args.size() - word > requiredLeft) take = 1;
    for (std::size_t i = 0; i < take; ++i, ++word) {
      const std::vector<std::string>& choices = argument.Choices;
      // Choices are compared exactly, case included.
      if (!choices.empty() && std::find(choices.begin(), choices.end(), args[word]) == choices.end()) return usage;
    }
  }
  return word == args.size() ? "" : usage;
}

// A second query under the same name replaces the first, built-in ones included.
void AutomationDriver::RegisterQuery(std::string name, Query query) { queries_[std::move(name)] = std::move(query); }

// Splits a line at blanks outside quotes. Quotes may open or close in the middle of a word and are
// dropped: "a b"c is the single word a bc. `any` records that a word has begun even if it has no
// characters, so that "" yields an empty argument.
AutomationDriver::Arguments AutomationDriver::Tokenize(const std::string& line, std::string* error) {
  if (error) error->clear();
  Arguments words;
  std::string current;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // An escape works inside and outside quotes: \n gives a line break, and any other character
    // after the backslash stands for itself, which is how a quote or a blank gets into a word. A
    // backslash at the very end of the line is kept as it is.
    if (c == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      current += next == 'n' ? '\n' : next;
      any = true;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      // A carriage return counts as a blank below, so scripts with Windows line ends leave none on
      // the last word.
      any = true;
    } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(std::move(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The words are still returned along with the error, so the caller can recognise a comment or
  // name the command in its message.
  if (inQuotes && error) *error = "a quote is opened and never closed";
  if (any) words.push_back(std::move(current));
  return words;
}

// Returns the engine's RealTime spent waiting, or nothing on a timeout or a quit request; callers
// cannot tell these two apart.
std::optional<double> AutomationDriver::RunUntil(const std::function<bool()>& holds, double timeout) {
  const double start = engine_.Time().RealTime;
  // The condition is tested before any frame runs, so one that already holds returns 0 without
  // moving the game on. It is also tested after each frame before the clock is, so a condition met
  // in the last frame still counts. A timeout of 0 allows one frame, since 0 is not greater than
  // 0.
  while (!holds()) {
    if (engine_.Time().RealTime - start > timeout || runner_.QuitRequested()) return std::nullopt;
    runner_.RunOneFrame();
  }
  return engine_.Time().RealTime - start;
}

SceneObject* AutomationDriver::FindPath(const std::string& path, std::string* error) const {
  SceneObject* object = engine_.Find(path);
  if (!object && error) *error = "no object at \"" + path + "\" in scene \"" + engine_.ActiveSceneName() + "\"";
  return object;
}

namespace {

// An object counts as within itself, and a null object is within nothing.
bool IsWithin(const SceneObject* object, const SceneObject* ancestor) {
  for (; object; object = object->Parent())
    if (object == ancestor) return true;
  return false;
}

}  // namespace

// Presses through the layout and the pointer instead of calling the button, so that a covered or
// off-canvas widget fails as it would for a player. The caller has already found the object at
// this path.
CommandResult AutomationDriver::RoutePointer(const std::string& path, bool down, bool up) {
  SceneObject* object = engine_.Find(path);
  UiLayout layout;
  // The layout is built anew for each command, because frames run since the last one may have
  // moved or replaced widgets.
  layout.Build(engine_, pointerSurface_());
  const UiNode* node = layout.Find(object);
  if (!node) return CommandResult::Failure("\"" + path + "\" is not on a canvas");
  if (node->Rect.Size.x <= 0.0f || node->Rect.Size.y <= 0.0f)
    return CommandResult::Failure("\"" + path + "\" has no size on screen");
  // The point is fixed here, so a click presses and releases at the same pixel even if the press
  // itself moves the widget.
  const glm::vec2 pixel = node->Rect.Center();
  if (down) {
    const UiNode* hit = layout.HitTest(pixel);
    if (!hit) return CommandResult::Failure("nothing at the centre of \"" + path + "\" takes pointers");
    // The hit may be a child of the widget, such as its label, and that still counts as the widget
    // itself.
    if (!IsWithin(hit->Object, object))
      return CommandResult::Failure("\"" + path + "\" is covered by \"" + hit->Object->Path() + "\"");
    pointer_.Down(layout, 0, pixel);
  }
  if (up) {
    // What the press did (a panel opened) is in the layout the release meets.
    if (down) layout.Build(engine_, pointerSurface_());
    // A release is not tested against what lies at that point; the pointer gets the layout as it
    // now is.
    pointer_.Up(layout, 0, pixel);
  }
  return CommandResult::Success();
}

// Returns 1 as soon as a line fails or is too long. The end of the input, the quit command and a
// quit request all return 0.
int AutomationDriver::Run(std::istream& script, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  while (!stopped_ && ReadLine(script, &line, kMaxLineBytes, &tooLong)) {
    if (tooLong) {
      // RunLine counts the lines it is given; this one never reaches it and has to be counted here
      // for the message to name the right line.
      ++lineNumber_;
      Fail("", "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes; the script stops here", out);
      return 1;
    }
    if (!RunLine(line, out)) return 1;
    // Asked after the line's result, so a line that fails while a quit is pending still ends the
    // run with 1.
    if (runner_.QuitRequested()) break;
  }
  return 0;
}

// Reports to the script's output and to the log, and returns false so that a caller can return the
// call directly.
bool AutomationDriver::Fail(const std::string& command, const std::string& error, std::ostream& out) {
  const std::string message =
      "line " + std::to_string(lineNumber_) + ": " + (command.empty() ? "" : command + ": ") + error;
  out << DumpText({{"error", message}}) << std::endl;
  Log::Error("automation", message);
  return false;
}

bool AutomationDriver::RunLine(const std::string& line, std::ostream& out) {
  ++lineNumber_;
  std::string tokenError;
  const Arguments words = Tokenize(line, &tokenError);
  // Comments are sorted out before the quote error is looked at, so an unpaired quote in a comment
  // does no harm.
  if (!words.empty() && words[0].starts_with('#')) return true;
  // A half-quoted line would run with words the writer did not mean.
  if (!tokenError.empty()) return Fail(words.empty() ? "" : words[0], tokenError, out);
  if (words.empty()) return true;
  auto it = commands_.find(words[0]);
  CommandResult result;
  if (it == commands_.end()) {
    result = CommandResult::Failure("unknown command \"" + words[0] + "\" (try \"help\")");
  } else {
    // Handlers get the words after the command's name, so args[0] is the first argument in the
    // usage string.
    const Arguments args(words.begin() + 1, words.end());
    const std::string misuse = CheckArguments(it->second, args);
    result = misuse.empty() ? it->second.Handler(args, out) : CommandResult::Failure(misuse);
  }
  if (!result.Ok) return Fail(words[0], result.Error, out);
  return true;
}

void AutomationDriver::RegisterBuiltins() {
  RegisterCommand("help", "help", [this](const Arguments&, std::ostream& out) {
    for (const auto& [name, command] : commands_) out << command.Usage << '\n';
    out.flush();
    return CommandResult::Success();
  });
  RegisterCommand("echo", "echo [TEXT...]", [](const Arguments& args, std::ostream& out) {
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
    out << DumpText({{"echo", text}}) << std::endl;
    return CommandResult::Success();
  });
  RegisterCommand("quit", "quit", [this](const Arguments&, std::ostream&) {
    // Run tests this flag before it reads the next line; the frame runner is not asked to quit.
    stopped_ = true;
    return CommandResult::Success();
  });
  RegisterCommand("advance", "advance SECONDS   run frames for that much real time", [this](const Arguments& args, std::ostream&) {
    std::string error;
    const std::optional<double> seconds = NumberArgument(args[0], "SECONDS", 0, kMaxSeconds, &error);
    if (!seconds) return CommandResult::Failure(error);
    runner_.RunFor(*seconds);
    return CommandResult::Success();
  });
  RegisterCommand("frames", "frames N   run N frames", [this](const Arguments& args, std::ostream&) {
    std::string error;
    const std::optional<double> n = NumberArgument(args[0], "N", 0, kMaxFrames, &error, true);
    if (!n) return CommandResult::Failure(error);
    // A quit request ends the loop early, and the command still succeeds; Run then sees the
    // request and stops.
    for (long long i = 0; i < static_cast<long long>(*n) && !runner_.QuitRequested(); ++i) runner_.RunOneFrame();
    return CommandResult::Success();
  });
  RegisterCommand("time-scale", "time-scale SCALE", [this](const Arguments& args, std::ostream&) {
    std::string error;
    const std::optional<double> scale = NumberArgument(args[0], "SCALE", 0, kMaxTimeScale, &error);
    if (!scale) return CommandResult::Failure(error);
    engine_.SetTimeScale(*scale);
    return CommandResult::Success();
  });

  // Buttons are reached by their object path; the widget must be active, interactable and
  // uncovered at its centre, as it would be for a player's pointer.
  struct ButtonCommand {
    const char* Name;
    bool Down, Up;
  };
  // The handlers outlive this loop, so each captures its own copy of `command`. A press leaves the
  // pointer down across later lines until a release, which lets a script run frames while a button
  // is held.
  for (const ButtonCommand command : {ButtonCommand{"click", true, true}, ButtonCommand{"press", true, false},
                                      ButtonCommand{"release", false, true}}) {
    RegisterCommand(command.Name, std::string(command.Name) + " PATH", [this, command](const Arguments& args, std::ostream&) {
      std::string error;
      SceneObject* object = FindPath(args[0], &error);
      if (!object) return CommandResult::Failure(error);
      Button* button = object->GetComponent<Button>();
      if (!button) return CommandResult::Failure("\"" + args[0] + "\" has no button");
      if (!object->ActiveInHierarchy()) return CommandResult::Failure("\"" + args[0] + "\" is not active");
      // A button may stop being interactable while it is held; without this exception the script
      // could never let it go.
      const bool releasingItsPress = !command.Down && button->IsPressed();
      if (!button->CanInteract() && !releasingItsPress) return CommandResult::Failure("\"" + args[0] + "\" is not interactable");
      // A button held by something other than this driver's pointer is let go directly.
      if (!command.Down && !pointer_.IsDown(0)) {
        button->Release();
        return CommandResult::Success();
      }
      return RoutePointer(args[0], command.Down, command.Up);
    });
  }

  // Sets the value on the component instead of dragging, so unlike a click this needs no layout
  // and does not ask whether something covers the slider.
  RegisterCommand("slide", "slide PATH VALUE", [this](const Arguments& args, std::ostream&) {
    std::string numberError;
    const std::optional<double> value = NumberArgument(args[1], "VALUE", -kMaxSliderValue, kMaxSliderValue, &numberError);
    if (!value) return CommandResult::Failure(numberError);
    std::string error;
    SceneObject* object = FindPath(args[0], &error);
    if (!object) return CommandResult::Failure(error);
    Slider* slider = object->GetComponent<Slider>();
    if (!slider) return CommandResult::Failure("\"" + args[0] + "\" has no slider");
    if (!slider->CanInteract()) return CommandResult::Failure("\"" + args[0] + "\" is not interactable");
    slider->SetValue(float(*value));
    return CommandResult::Success();
  });

  RegisterQuery("scene", [this](const Arguments&) { return nlohmann::json{{"scene", engine_.ActiveSceneName()}}; });
  // What a long run's memory figures read: the process's resident and peak resident size.
  RegisterQuery("memory", [](const Arguments&) {
    // Both figures start as null and stay so where /proc/self/status cannot be opened, as on
    // systems other than Linux, so the keys are present either way.
    nlohmann::json memory = {{"residentKiB", nullptr}, {"peakResidentKiB", nullptr}};
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      std::istringstream fields(line);
      std::string key;
      long kib = 0;
      // The wanted lines have the form "VmRSS: 12345 kB". Where the second field is not a number
      // the read fails, which is harmless because such keys are not used below.
      fields >> key >> kib;
      if (key == "VmRSS:") memory["residentKiB"] = kib;
      if (key == "VmHWM:") memory["peakResidentKiB"] = kib;
    }
    return memory;
  });
  RegisterQuery("time", [this](const Arguments&) {
    const TimeState& t = engine_.Time();
    return nlohmann::json{{"realTime", t.RealTime}, {"gameTime", t.GameTime}, {"timeScale", t.TimeScale},
                          {"frame", t.FrameCount}};
  });
  RegisterQuery("object", [this](const Arguments& args) -> nlohmann::json {
    if (args.empty()) {
      nlohmann::json roots = nlohmann::json::array();
      for (SceneObject* root : engine_.RootObjects()) roots.push_back(ObjectToJson(*root));
      return {{"roots", roots}};
    }
    std::string error;
    SceneObject* object = FindPath(args[0], &error);
    // A query reports failure through an "error" member; print turns that into a failed command,
    // while expect-json treats it as ordinary data.
    if (!object) return {{"error", error}};
    return ObjectToJson(*object);
  });

  // WHAT: scene, time, object [PATH], pref KEY, prefs, save, sounds, log, or a host's own query.
  RegisterCommand("print", "print WHAT [ARGS...]", [this](const Arguments& args, std::ostream& out) {
    auto it = queries_.find(args[0]);
    if (it == queries_.end()) return CommandResult::Failure("nothing called \"" + args[0] + "\" to print");
    const nlohmann::json value = it->second(Arguments(args.begin() + 1, args.end()));
    // The value is printed before it is checked for an error, so a failing query produces its own
    // line and then the error line from Fail.
    out << DumpText(value) << std::endl;
    if (value.is_object() && value.contains("error")) return CommandResult::Failure(JsonText(value["error"]));
    return CommandResult::Success();
  });

  RegisterCommand("expect-json", "expect-json QUERY [ARGS...] POINTER VALUE", [this](const Arguments& args, std::ostream&) {
    auto it = queries_.find(args[0]);
    if (it == queries_.end()) return CommandResult::Failure("no query \"" + args[0] + "\"");
    // The last two words are the pointer and the value, and all between them and the query's name
    // goes to the query. In "expect-json time /timeScale 1" the query gets no arguments. The usage
    // check guarantees three words, so this range cannot be reversed.
    const Arguments queryArgs(args.begin() + 1, args.end() - 2);
    const nlohmann::json value = it->second(queryArgs);
    nlohmann::json::json_pointer pointer;
    // The JSON library throws on a malformed pointer, for instance one without its leading slash;
    // catching it makes a typo a failed line instead of ending the process.
    try {
      pointer = nlohmann::json::json_pointer(args[args.size() - 2]);
    } catch (const std::exception& e) {
      return CommandResult::Failure(std::string("bad JSON pointer: ") + e.what());
    }
    // The value is const, so indexing cannot add a missing key; presence has to be established
    // before value[pointer] is used.
    if (!value.contains(pointer))
      return CommandResult::Failure(args[args.size() - 2] + " is missing in " + DumpText(value));
    if (!JsonMatches(value[pointer], args.back()))
      return CommandResult::Failure("expected " + args[args.size() - 2] + " = " + args.back() + ", got " +
                                    JsonText(value[pointer]));
    return CommandResult::Success();
  });

  RegisterCommand("expect-scene", "expect-scene NAME", [this](const Arguments& args, std::ostream&) {
    if (engine_.ActiveSceneName() != args[0])
      return CommandResult::Failure("expected scene \"" + args[0] + "\", the active scene is \"" +
                                    engine_.ActiveSceneName() + "\"");
    return CommandResult::Success();
  });

  RegisterQuery("log", [this](const Arguments&) {
    nlohmann::json lines = nlohmann::json::array();
    for (std::size_t i = logAsked_; i < log_.size(); ++i)
      lines.push_back({{"level", log_[i].Level}, {"category", log_[i].Category}, {"message", log_[i].Message}});
    // Everything returned is now marked as read, so printing the log hides those lines from a
    // later expect-log.
    logAsked_ = log_.size();
    return nlohmann::json{{"log", lines}};
  });
  // Whether a line containing TEXT was logged since the last ask (the lines are consumed).
  RegisterCommand("expect-log", "expect-log TEXT", [this](const Arguments& args, std::ostream&) {
    for (std::size_t i = logAsked_; i < log_.size(); ++i) {
      const LogLine& line = log_[i];
      // The text searched is "[category] message", so TEXT may include the category; the level is
      // not part of it.
      if (("[" + line.Category + "] " + line.Message).find(args[0]) != std::string::npos) {
        // The mark moves just past the match, skipping earlier unread lines too: with unread lines
        // from 4 on and a match at 6 it becomes 7. Successive expect-log commands therefore check
        // order. A failed search leaves the mark alone.
        logAsked_ = i + 1;
        return CommandResult::Success();
      }
    }
    return CommandResult::Failure("nothing logged containing " + DumpText(args[0]));
  });

  auto activeCheck = [this](const char* name, bool wanted) {
    RegisterCommand(name, std::string(name) + " PATH", [this, wanted](const Arguments& args, std::ostream&) {
      SceneObject* object = engine_.Find(args[0]);
      // A path with no object counts as inactive, so expect-inactive succeeds for it.
      const bool active = object && object->ActiveInHierarchy();
      if (active == wanted) return CommandResult::Success();
      if (!object && wanted) return CommandResult::Failure("no object at \"" + args[0] + "\"");
      return CommandResult::Failure("\"" + args[0] + "\" is " + (active ? "active" : "not active"));
    });
  };
  activeCheck("expect-active", true);
  activeCheck("expect-inactive", false);

  auto textCheck = [this](const char* name, bool contains) {
    RegisterCommand(name, std::string(name) + " PATH TEXT", [this, contains](const Arguments& args, std::ostream&) {
      std::string error;
      SceneObject* object = FindPath(args[0], &error);
      if (!object) return CommandResult::Failure(error);
      const Text* text = object->GetComponent<Text>();
      if (!text) return CommandResult::Failure("\"" + args[0] + "\" has no text");
      // Both forms are case-sensitive, and the exact one compares blanks and line breaks too.
      const bool ok = contains ? text->Content.find(args[1]) != std::string::npos : text->Content == args[1];
      if (!ok)
        return CommandResult::Failure("expected text " + std::string(contains ? "containing " : "") +
                                      DumpText(args[1]) + ", got " + DumpText(text->Content));
      return CommandResult::Success();
    });
  };
  textCheck("expect-text", false);
  textCheck("expect-text-contains", true);

  // A text against a value the script cannot know in advance (the gold after a delivery with
  // its random bonus): the number or string at POINTER of `print QUERY ARGS`, as the text.
  RegisterCommand("expect-text-json", "expect-text-json PATH QUERY [ARGS...] POINTER", [this](const Arguments& args,
                                                                                             std::ostream&) {
    std::string error;
    SceneObject* object = FindPath(args[0], &error);
    if (!object) return CommandResult::Failure(error);
    const Text* text = object->GetComponent<Text>();
    if (!text) return CommandResult::Failure("\"" + args[0] + "\" has no text");
    auto it = queries_.find(args[1]);
    if (it == queries_.end()) return CommandResult::Failure("no query \"" + args[1] + "\"");
    // The query's own arguments lie between its name and the final pointer; with just PATH, QUERY
    // and POINTER the range is empty.
    const nlohmann::json value = it->second(Arguments(args.begin() + 2, args.end() - 1));
    nlohmann::json::json_pointer pointer;
    try {
      pointer = nlohmann::json::json_pointer(args.back());
    } catch (const std::exception& e) {
      return CommandResult::Failure(std::string("bad JSON pointer: ") + e.what());
    }
    if (!value.contains(pointer)) return CommandResult::Failure(args.back() + " is missing in " + DumpText(value));
    const nlohmann::json& wanted = value[pointer];
    // Unlike expect-json, this allows no tolerance: the widget must show the number just as JSON
    // spells it, so a floating-point 5 is expected as "5.0" and not "5".
    const std::string expected = wanted.is_string() ? wanted.get<std::string>() : wanted.dump();
    if (text->Content != expected)
      return CommandResult::Failure("expected text " + DumpText(expected) + " (" + args[1] + " " + args.back() + "), got " +
                                    DumpText(text->Content));
    return CommandResult::Success();
  });

  RegisterCommand("expect-interactable", "expect-interactable PATH true|false", [this](const Arguments& args, std::ostream&) {
    std::string error;
    SceneObject* object = FindPath(args[0], &error);
    if (!object) return CommandResult::Failure(error);
    const Button* button = object->GetComponent<Button>();
    if (!button) return CommandResult::Failure("\"" + args[0] + "\" has no button");
    // The usage check lets through only "true" or "false", so anything else here means false. This
    // reads the button's own Interactable field, whereas click asks CanInteract().
    if (button->Interactable != (args[1] == "true"))
      return CommandResult::Failure("\"" + args[0] + "\" interactable is " + (button->Interactable ? "true" : "false"));
    return CommandResult::Success();
  });

  RegisterCommand("expect-pref", "expect-pref KEY VALUE", [this](const Arguments& args, std::ostream&) {
    // The query is not among the built-in ones; a host without it gets a failed command.
    auto it = queries_.find("pref");
    if (it == queries_.end()) return CommandResult::Failure("no preference store in this host");
    const nlohmann::json value = it->second({args[0]});
    // A reply without a "present" member counts as absent. When it is true the reply must also
    // carry "value", which is indexed below without a check.
    if (!value.value("present", false)) return CommandResult::Failure("preference \"" + args[0] + "\" is absent");
    if (!JsonMatches(value["value"], args[1]))
      return CommandResult::Failure("expected \"" + args[0] + "\" = " + args[1] + ", got " + JsonText(value["value"]));
    return CommandResult::Success();
  });

  // Compares the sounds played since the last ask with the list given, in order (consumes them).
  RegisterCommand("expect-sounds", "expect-sounds [NAME...]", [this](const Arguments& args, std::ostream&) {
    auto it = queries_.find("sounds");
    if (it == queries_.end()) return CommandResult::Failure("no audio in this host");
    const nlohmann::json played = it->second({});
    std::vector<std::string> names;
    for (const auto& entry : played["sounds"]) names.push_back(entry.value("clip", ""));
    // Names, order and count must all agree, so the command without arguments asserts that nothing
    // was played.
    if (names != args) {
      std::string got;
      for (const auto& n : names) got += (got.empty() ? "" : " ") + n;
      std::string want;
      for (const auto& n : args) want += (want.empty() ? "" : " ") + n;
      return CommandResult::Failure("expected sounds [" + want + "], played [" + got + "]");
    }
    return CommandResult::Success();
  });

  // Runs frames until the condition holds; fails after TIMEOUT seconds. Prints when it held.
  const auto printWaited = [this](std::ostream& out, double waited) {
    out << DumpText({{"waited", waited}, {"realTime", engine_.Time().RealTime}}) << std::endl;
  };
  // The handler outlives this function, so `holds` and printWaited are captured by value. The
  // lambda passed to RunUntil can capture by reference, because it is finished before the handler
  // returns.
  auto waitCommand = [this, printWaited](const char* name, const char* what, std::function<bool(const std::string&)> holds) {
    RegisterCommand(name, std::string(name) + " " + what + " TIMEOUT",
                    [this, holds, printWaited](const Arguments& args, std::ostream& out) {
      std::string error;
      const std::optional<double> timeout = NumberArgument(args[1], "TIMEOUT", 0, kMaxSeconds, &error);
      if (!timeout) return CommandResult::Failure(error);
      const std::optional<double> waited = RunUntil([&] { return holds(args[0]); }, *timeout);
      if (!waited) return CommandResult::Failure("\"" + args[0] + "\" did not hold within " + args[1] + " s");
      printWaited(out, *waited);
      return CommandResult::Success();
    });
  };
  RegisterCommand("wait-text-contains", "wait-text-contains PATH TEXT TIMEOUT",
                  [this, printWaited](const Arguments& args, std::ostream& out) {
    std::string error;
    const std::optional<double> timeout = NumberArgument(args[2], "TIMEOUT", 0, kMaxSeconds, &error);
    if (!timeout) return CommandResult::Failure(error);
    // The path is looked up afresh on each test, since objects may appear, vanish or be replaced
    // as frames run. A missing object or one without text just means the wait goes on.
    const std::optional<double> waited = RunUntil([&] {
      SceneObject* o = engine_.Find(args[0]);
      const Text* text = o ? o->GetComponent<Text>() : nullptr;
      return text && text->Content.find(args[1]) != std::string::npos;
    }, *timeout);
    if (!waited)
      return CommandResult::Failure("\"" + args[0] + "\" did not show " + DumpText(args[1]) + " within " + args[2] +
                                    " s");
    printWaited(out, *waited);
    return CommandResult::Success();
  });
  waitCommand("wait-scene", "NAME", [this](const std::string& scene) { return engine_.ActiveSceneName() == scene; });
  waitCommand("wait-active", "PATH", [this](const std::string& path) {
    SceneObject* o = engine_.Find(path);
    return o && o->ActiveInHierarchy();
  });
  // A panel going away (a loading panel over the buttons a script presses next); an object
  // that is gone counts as inactive.
  waitCommand("wait-inactive", "PATH", [this](const std::string& path) {
    SceneObject* o = engine_.Find(path);
    return !o || !o->ActiveInHierarchy();
  });
}

}  // namespace dm
