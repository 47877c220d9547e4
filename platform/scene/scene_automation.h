#pragma once
// The scene files' automation:
//   call PATH.Operation [ARG]   runs an operation a controller declares, on the object at PATH
//                               (or on the long-lived service of that type name), with its
//                               argument read as the operation's argument type
//   print object [PATH]         as the driver prints it, plus "components": every registered
//                               component's fields as a scene file writes them
//   print scene-file            the whole current scene as a scene file
//   reload-scene                what F5 does in the window
#include <functional>
#include <optional>
#include <string>

namespace dm {

class AutomationDriver;
class Engine;

void RegisterSceneAutomation(AutomationDriver& driver);

// Runs "PATH.Operation" with its argument word as `call` does: an empty string, or why not.
std::string RunOperationCall(Engine& engine, const std::string& call, const std::optional<std::string>& argument);

// What a `call` passes before it runs, kept in the engine's services while someone listens: a
// drive's recorder notes it, a replay refuses it. Return false to swallow the call.
struct OperationCallTap {
  std::function<bool(const std::string& call, const std::optional<std::string>& argument)> Observer;
};

}  // namespace dm
