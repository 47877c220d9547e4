/*
 * Walks live objects from the engine's roots downward and builds ordered JSON, leaving out object
 * properties that equal their defaults. PrintScene hands roots to PrintSceneObject, which calls
 * itself for children and PrintComponents for the components; that in turn asks the shared type
 * registry how to read each field. Component types must be registered before printing, or they are
 * silently absent.
 */
#include "platform/scene/scene_printer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/scene/scene_builder.h"

namespace dm {
namespace {

SceneJson Vec(glm::vec2 v) { return SceneValue<glm::vec2>::Write(v); }
SceneJson Vec(glm::vec3 v) { return SceneValue<glm::vec3>::Write(v); }

// Degrees worked out in double and rounded to a ten-thousandth, so a rotation printed from its
// float quaternion reads back as what the file said and prints the same again.
SceneJson Degrees(glm::quat q) {
  // Rounding absorbs float noise: 29.99999 becomes 299999.9, then 300000, then 30. A tiny negative
  // angle such as -0.00001 rounds to negative zero, and adding 0.0 turns that into plain zero.
  const glm::dvec3 d = glm::degrees(glm::eulerAngles(glm::dquat(q)));
  SceneJson out = SceneJson::array();
  for (int i = 0; i < 3; ++i) out.push_back(std::round(d[i] * 1e4) / 1e4 + 0.0);
  return out;
}

}  // namespace

SceneJson PrintComponents(const SceneObject& object) {
  SceneJson components = SceneJson::object();
  const SceneBindings* bindings = object.GetComponent<SceneBindings>();
  for (const auto& c : object.Components()) {
    const ComponentType* type = SceneTypes::Shared().TypeOf(*c);
    if (!type) continue;
    SceneJson fields = SceneJson::object();
    for (const FieldDesc& f : type->Fields) {
      if (f.IsList) {
        SceneJson paths = SceneJson::array();
        for (SceneObject* target : f.GetRefs(*c))
          if (target) paths.push_back(target->Path());
        if (!paths.empty()) fields[f.Name] = std::move(paths);
      } else if (f.IsReference) {
        if (SceneObject* target = f.GetRef(*c)) fields[f.Name] = target->Path();
      } else {
        SceneJson value = f.Print(*c);
        if (!value.is_null()) fields[f.Name] = std::move(value);
      }
    }
    // Bound calls share one JSON object with the fields. The contains check must come first,
    // because indexing a const JSON object with a missing key is undefined.
    if (bindings && bindings->Bound.contains(type->Name))
      for (const auto& [signal, calls] : bindings->Bound[type->Name].items()) fields[signal] = calls;
    components[type->Name] = std::move(fields);
  }
  return components;
}

SceneJson PrintSceneObject(const SceneObject& object, int parentLayer) {
  SceneJson j = SceneJson::object();
  j["name"] = object.Name();
  if (object.Tag() != "Untagged") j["tag"] = object.Tag();
  // A layer is written only where it differs from the parent's: under a parent on layer 5, a child
  // on 5 prints nothing and a child on 0 prints 0.
  if (object.Layer() != parentLayer) j["layer"] = object.Layer();
  if (!object.ActiveSelf()) j["active"] = false;
  const Transform& t = object.GetTransform();
  if (t.LocalPosition() != glm::vec3(0.0f)) j["position"] = Vec(t.LocalPosition());
  if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) j["rotation"] = Degrees(t.LocalRotation());
  if (t.LocalScale() != glm::vec3(1.0f)) j["scale"] = Vec(t.LocalScale());
  if (const auto* rect = object.GetComponent<RectTransform>())
    j["rect"] = {{"anchorMin", Vec(rect->AnchorMin)}, {"anchorMax", Vec(rect->AnchorMax)}, {"pivot", Vec(rect->Pivot)},
                 {"position", Vec(rect->AnchoredPosition)}, {"size", Vec(rect->SizeDelta)}};
  SceneJson components = PrintComponents(object);
  if (!components.empty()) j["components"] = std::move(components);
  if (object.ChildCount() > 0) {
    SceneJson children = SceneJson::array();
    for (const SceneObject* child : object.Children()) children.push_back(PrintSceneObject(*child, object.Layer()));
    j["children"] = std::move(children);
  }
  return j;
}

SceneJson PrintScene(const Engine& engine) {
  SceneJson objects = SceneJson::array();
  // Roots waiting to be destroyed may still be listed, and printing them would bring them back on
  // load.
  for (const SceneObject* root : engine.RootObjects())
    if (!root->IsDestroyPending()) objects.push_back(PrintSceneObject(*root));
  return {{"objects", objects}};
}

}  // namespace dm
