/*
 * Lets the automation driver run component operations, print the scene as JSON and reload it. A
 * `call` first passes the OperationCallTap; RunOperationCall then splits its text, finds the
 * component or service, reads the argument as the kind the operation wants, and runs it. Other
 * code can enter at RunOperationCall and so skip the tap. An empty error string means the
 * operation was run.
 */
#include "platform/scene/scene_automation.h"

#include <ostream>

#include "platform/automation/automation_driver.h"
#include "platform/automation/widget_json.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_printer.h"

namespace dm {
namespace {

// An argument word as the operation's type wants it; nullopt when it does not read so.
std::optional<SceneJson> ReadArg(ArgKind kind, const std::optional<std::string>& word) {
  // A JSON null inside the optional means "no argument, as wanted", while an empty optional means
  // refusal. The explicit wrapping keeps the two apart, and a word given to an operation that
  // takes none is refused.
  if (kind == ArgKind::None) return word ? std::nullopt : std::optional<SceneJson>(SceneJson());
  if (!word) return std::nullopt;
  switch (kind) {
    case ArgKind::String: return SceneJson(*word);
    case ArgKind::Bool:
      // Only these exact words count: "True" or "1" is refused.
      if (*word == "true" || *word == "false") return SceneJson(*word == "true");
      return std::nullopt;
    case ArgKind::Int: {
      try {
        std::size_t used = 0;
        const long long v = std::stoll(*word, &used);
        // stoll stops at the first character it cannot use, so the whole word must have been read:
        // "12abc" uses 2 of 5 characters and is refused. Words with no number and numbers out of
        // range throw, and end in the same refusal.
        if (used == word->size()) return SceneJson(v);
      } catch (const std::exception&) {
      }
      return std::nullopt;
    }
    case ArgKind::Float: {
      try {
        std::size_t used = 0;
        const double v = std::stod(*word, &used);
        // The same whole-word rule, but stod also takes exponents: "1e3" reads as 1000 here, while
        // Int refuses it.
        if (used == word->size()) return SceneJson(v);
      } catch (const std::exception&) {
      }
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::string RunOperationCall(Engine& engine, const std::string& text, const std::optional<std::string>& word) {
  // Splits at the last dot, so names in the path may hold dots: "Yard/Gate.v2.Open" is the path
  // "Yard/Gate.v2" and the operation "Open".
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    return "\"" + text + "\" is not PATH.Operation";
  const std::string path = text.substr(0, dot), operation = text.substr(dot + 1);

  Component* target = nullptr;
  const ComponentType* type = nullptr;
  std::vector<std::string> offered;
  // Objects are tried before services, so an object at that path hides a service type of the same
  // name.
  if (SceneObject* object = engine.Find(path)) {
    for (const auto& c : object->Components()) {
      const ComponentType* t = SceneTypes::Shared().TypeOf(*c);
      if (!t) continue;
      for (const OperationDesc& op : t->Operations) offered.push_back(t->Name + "." + op.Name);
      // The first component with the operation wins, but the loop goes on so that `offered` is
      // complete for the message below.
      if (!target && t->FindOperation(operation)) target = c.get(), type = t;
    }
    if (!target)
      return "\"" + path + "\" has no operation \"" + operation + "\"; it offers " +
             (offered.empty() ? std::string("none") : JoinNames(offered));
  } else if (const ComponentType* service = SceneTypes::Shared().Find(path); service && service->Service) {
    type = service;
    if (!type->FindOperation(operation))
      return type->Name + " has no operation \"" + operation + "\"; it offers " + type->OperationNames();
    target = type->Service();
    if (!target) return "no " + type->Name + " could be had";
  } else {
    return "no object at \"" + path + "\" in scene \"" + engine.ActiveSceneName() + "\", and no service of that name";
  }
  const OperationDesc* op = type->FindOperation(operation);
  // Both branches above have checked FindOperation, so op is not null here.
  const std::optional<SceneJson> arg = ReadArg(op->Arg, word);
  if (!arg)
    return type->Name + "." + op->Name + " takes " + ArgKindName(op->Arg) +
           (word ? "; given \"" + *word + "\"" : std::string("; none given"));
  op->Call(*target, *arg);
  return {};
}

namespace {

CommandResult Call(AutomationDriver& driver, const AutomationDriver::Arguments& args) {
  if (args.empty() || args.size() > 2) return CommandResult::Failure("usage: call PATH.Operation [ARG]");
  const std::optional<std::string> word = args.size() == 2 ? std::optional<std::string>(args[1]) : std::nullopt;
  Engine& engine = driver.GetEngine();
  if (const OperationCallTap* tap = engine.Services().Find<OperationCallTap>(); tap && tap->Observer)
    if (!tap->Observer(args[0], word)) return CommandResult::Success();
  const std::string error = RunOperationCall(engine, args[0], word);
  return error.empty() ? CommandResult::Success() : CommandResult::Failure(error);
}

nlohmann::json WithComponents(const SceneObject& object, nlohmann::json j) {
  j["components"] = nlohmann::json::parse(PrintComponents(object).dump());
  if (j.contains("children")) {
    std::size_t i = 0;
    // Children are matched by position, so this counts on ObjectToJson listing them in the order
    // of Children(). The bound keeps a shorter list from being indexed past its end.
    for (const SceneObject* child : object.Children())
      if (i < j["children"].size()) {
        j["children"][i] = WithComponents(*child, j["children"][i]);
        ++i;
      }
  }
  return j;
}

}  // namespace

void RegisterSceneAutomation(AutomationDriver& driver) {
  // This handler and the ones below hold the driver by reference, so it must outlive them.
  driver.RegisterCommand("call", "call PATH.Operation [ARG]   run a controller's operation",
                         [&driver](const AutomationDriver::Arguments& args, std::ostream&) { return Call(driver, args); });
  driver.RegisterQuery("object", [&driver](const AutomationDriver::Arguments& args) -> nlohmann::json {
    Engine& engine = driver.GetEngine();
    if (args.empty()) {
      nlohmann::json roots = nlohmann::json::array();
      for (SceneObject* root : engine.RootObjects()) roots.push_back(WithComponents(*root, ObjectToJson(*root)));
      return {{"roots", roots}};
    }
    std::string error;
    SceneObject* object = driver.FindPath(args[0], &error);
    if (!object) return {{"error", error}};
    return WithComponents(*object, ObjectToJson(*object));
  });
  driver.RegisterQuery("scene-file", [&driver](const AutomationDriver::Arguments&) -> nlohmann::json {
    return nlohmann::json::parse(PrintScene(driver.GetEngine()).dump());
  });
  driver.RegisterCommand("reload-scene", "reload-scene   read the current scene's files again and load it",
                         [&driver](const AutomationDriver::Arguments&, std::ostream&) {
                           if (!ReloadCurrentScene(driver.GetEngine())) return CommandResult::Failure("no current scene to reload");
                           return CommandResult::Success();
                         });
}

}  // namespace dm
