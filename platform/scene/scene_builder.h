#pragma once
// Builds a checked scene document into an engine: objects in file order, fields set before
// any creation step runs (the caller's build scope defers them), generators run where they
// stand, then references resolved and signals bound once the whole tree exists.
#include <memory>

#include "platform/scene/scene_document.h"

namespace dm {

class Engine;

void BuildSceneDocument(Engine& engine, const SceneDocument& document);

// What a file bound to an object's signals, kept on the object so the printer can write it
// back (a listener itself cannot be read).
class SceneBindings final : public Component {
 public:
  SceneJson Bound = SceneJson::object();  // type name -> signal -> calls, as in the file
};

}  // namespace dm
