#pragma once
// The automation driver: a line-based command language that drives the real loop, reads
// widget state and checks expectations (docs/automation.md). Hosts and packages add their own
// commands (screenshots, pointer events, adverts) through RegisterCommand.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/input/pointer_router.h"

namespace dm {

class Engine;
class FrameRunner;
class SceneObject;

struct CommandResult {
  bool Ok = true;
  std::string Error;  // why the command (an expect-... check, say) failed
  static CommandResult Success() { return {}; }
  static CommandResult Failure(std::string why) { return {false, std::move(why)}; }
};

// A number word of a command, checked against the range the command can act on: nullopt with
// *error saying what was wanted ("N must be a whole number from 0 to 10000000, not \"1e300\"").
std::optional<double> NumberArgument(const std::string& word, std::string_view name, double min, double max,
                                     std::string* error, bool whole = false);

class AutomationDriver {
 public:
  // Longer lines are refused rather than read on: a script is typed text, not a data stream.
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  using Arguments = std::vector<std::string>;
  using CommandHandler = std::function<CommandResult(const Arguments& args, std::ostream& out)>;
  // A query gets the words after its name ("print pref Graphics" → {"Graphics"}).
  using Query = std::function<nlohmann::json(const Arguments& args)>;

  AutomationDriver(Engine& engine, FrameRunner& runner);
  ~AutomationDriver();
  AutomationDriver(const AutomationDriver&) = delete;
  AutomationDriver& operator=(const AutomationDriver&) = delete;

  // `name` is the first word of a line; `usage` is shown by "help". The usage declares the
  // arguments: it starts with the name, then one word per argument up to two spaces (after
  // which a description may follow): "PATH" one word, "[TIMEOUT]" one or none, "NAME..." one or
  // more, "[NAME...]" any number, "on|off" one of those words. A line that does not fit fails
  // with "usage: ..." before the handler runs, so a handler may count on what was declared.
  void RegisterCommand(std::string name, std::string usage, CommandHandler handler);
  // A named JSON value for "print NAME [ARGS]" and "expect-json NAME POINTER VALUE" (e.g. "save").
  void RegisterQuery(std::string name, Query query);
  bool HasQuery(std::string_view name) const { return queries_.find(name) != queries_.end(); }

  // Runs every line; returns the process exit code (0, or 1 after a failed command or a line
  // that cannot be read as one).
  int Run(std::istream& script, std::ostream& out);
  // One line; false when the line failed (the message went to `out` and to the log).
  bool RunLine(const std::string& line, std::ostream& out);

  Engine& GetEngine() const { return engine_; }
  FrameRunner& Runner() const { return runner_; }

  // Splits a line into words; double quotes group words, backslash escapes. A quote left open
  // at the end of the line is an error (then *error says so, when given).
  static Arguments Tokenize(const std::string& line, std::string* error = nullptr);

  // A line logged before the driver existed (start-up warnings): kept for "print log" and
  // "expect-log" ahead of what is logged later; not printed again.
  void KeepEarlierLogLine(Log::Level level, std::string_view category, std::string_view message);

  // Runs frames until `holds` is true, checked before each frame: the seconds of real time that
  // took, or nullopt once more than `timeout` seconds have passed (or the game quits) first.
  std::optional<double> RunUntil(const std::function<bool()>& holds, double timeout);

  // The object at a path from the scene root ("Canvas/Panel/Button"), or an error.
  SceneObject* FindPath(const std::string& path, std::string* error) const;

  // The drawable size in pixels that "click", "press" and "release" lay the interface out in
  // (headless: the window size the run was given; a window host passes its own).
  void SetPointerSurface(std::function<glm::ivec2()> size) { pointerSurface_ = std::move(size); }

 private:
  void RegisterBuiltins();
  void KeepLogLine(std::string level, std::string_view category, std::string_view message);
  bool Fail(const std::string& command, const std::string& error, std::ostream& out);
  struct Argument {
    bool Optional = false;
    bool Repeats = false;
    std::vector<std::string> Choices;  // empty: any word
  };
  struct Command {
    std::string Usage;
    CommandHandler Handler;
    std::string Synopsis;  // the usage up to its description
    std::vector<Argument> Declared;
  };
  static std::string CheckArguments(const Command& command, const Arguments& args);
  Engine& engine_;
  FrameRunner& runner_;
  std::map<std::string, Command, std::less<>> commands_;
  std::map<std::string, Query, std::less<>> queries_;
  struct LogLine {
    std::string Level;
    std::string Category;
    std::string Message;
  };
  // "click", "press" and "release" go through the pointer routing a window's mouse uses, so a
  // widget covered by another cannot be clicked here either.
  CommandResult RoutePointer(const std::string& path, bool down, bool up);
  PointerRouter pointer_;
  std::function<glm::ivec2()> pointerSurface_ = [] { return glm::ivec2(1280, 720); };
  std::vector<LogLine> log_;  // every line logged while the driver runs (also sent to stderr)
  std::size_t logAsked_ = 0;  // lines before this were returned by an earlier ask
  int lineNumber_ = 0;
  bool stopped_ = false;
};

}  // namespace dm
