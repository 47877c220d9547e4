#pragma once
// A scene file read and checked, not yet built: the object tree with every include, style and
// override folded in, each value remembering the file and place it came from. Building it
// cannot fail; everything that could go wrong was found when it was read (scene_loader.h).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/scene_types.h"

namespace dm {

struct SceneOrigin {
  std::string File;     // relative to the scenes folder ("game_loading.json")
  std::string Pointer;  // JSON pointer inside it
  int Line = 0;         // 0: not known
  std::string Where() const;  // "game_loading.json:12 (/objects/0/name)"
};

struct SceneFieldValue {
  std::string Name;
  SceneJson Value;
  SceneOrigin Origin;
  const FieldDesc* Desc = nullptr;  // the field's description in its component's type
};

struct SceneComponentNode {
  const ComponentType* Type = nullptr;
  std::vector<SceneFieldValue> Fields;  // in file order; a later value replaces an earlier one
  SceneOrigin Origin;
  SceneFieldValue* FindField(std::string_view name);
};

// "onClick": {"call": "Path.Operation", "arg": value} (or a list of them).
struct SceneCall {
  std::string Target;     // the object path, or a service's type name, as written
  std::string Operation;
  SceneJson Arg;          // null: none
  SceneOrigin Origin;
};
struct SceneBindingNode {
  const ComponentType* Type = nullptr;  // whose signal
  std::string Signal;
  std::vector<SceneCall> Calls;
};

struct SceneRect {
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 Position{0.0f};
  glm::vec2 Size{100.0f};
};

struct SceneNode {
  std::string Name;  // empty only for a generator that places its own objects
  SceneOrigin Origin;
  std::optional<std::string> Tag;
  std::optional<int> Layer;  // none: the parent's
  bool Active = true;
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};  // Euler degrees
  glm::vec3 Scale{1.0f};
  std::optional<SceneRect> Rect;
  std::vector<SceneComponentNode> Components;
  std::vector<SceneBindingNode> Bindings;
  std::vector<SceneNode> Children;
  const GeneratorDesc* Generator = nullptr;
  SceneJson GeneratorParams = SceneJson::object();

  SceneComponentNode* FindComponent(const ComponentType* type);
  SceneNode* FindChild(std::string_view name);
};

struct SceneDocument {
  std::string File;
  std::vector<SceneNode> Roots;
  std::vector<std::string> FilesRead;  // every file it was made from (for reloads)
};

}  // namespace dm
