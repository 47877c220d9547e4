/*
 * Keeps component and generator descriptions in registration order and finds them by linear
 * search, by name or by exact runtime type. ApplyFieldValues and FieldValues build on this: they
 * look up a live component's type in the shared registry, then read or write its fields through
 * the functions stored in each description. Registration has to happen before these lookups, since
 * an unregistered type is simply not found.
 */
#include "platform/scene/scene_types.h"

#include "platform/engine/log.h"

namespace dm {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::String: return "a string";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "true or false";
  }
  return "?";
}

// An operation without an argument accepts only null. Int refuses 3.0 because it is stored as a
// float, while Float accepts both 3 and 3.0.
bool ArgFits(ArgKind kind, const SceneJson& value) {
  switch (kind) {
    case ArgKind::None: return value.is_null();
    case ArgKind::String: return value.is_string();
    case ArgKind::Int: return value.is_number_integer();
    case ArgKind::Float: return value.is_number();
    case ArgKind::Bool: return value.is_boolean();
  }
  return false;
}

// The result points into the Fields vector, so it is valid only until this type is registered
// again or its fields change.
const FieldDesc* ComponentType::FindField(std::string_view name) const {
  for (const FieldDesc& f : Fields)
    if (f.Name == name) return &f;
  return nullptr;
}

const OperationDesc* ComponentType::FindOperation(std::string_view name) const {
  for (const OperationDesc& o : Operations)
    if (o.Name == name) return &o;
  return nullptr;
}

const SignalDesc* ComponentType::FindSignal(std::string_view name) const {
  for (const SignalDesc& s : Signals)
    if (s.Name == name) return &s;
  return nullptr;
}

std::string ComponentType::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldDesc& f : Fields) names.push_back(f.Name);
  return names.empty() ? "no fields" : JoinNames(names);
}

std::string ComponentType::OperationNames() const {
  std::vector<std::string> names;
  for (const OperationDesc& o : Operations) names.push_back(o.Name);
  return names.empty() ? "no operations" : JoinNames(names);
}

Component* ComponentType::FindOn(const SceneObject& object) const {
  for (const auto& c : object.Components()) {
    // Through a reference to the base class, typeid yields the object's real class, so a derived
    // component does not match its base's description.
    const Component& component = *c;
    if (std::type_index(typeid(component)) == Type) return c.get();
  }
  return nullptr;
}

SceneTypes& SceneTypes::Shared() {
  // Built on the first call, so code that registers during static initialization cannot reach it
  // too early.
  static SceneTypes types;
  return types;
}

// Replacing writes into the existing allocation, so ComponentType pointers handed out earlier stay
// valid and show the new description. Pointers to its old fields, operations or signals do not
// survive.
void SceneTypes::Add(ComponentType type) {
  for (auto& existing : types_)
    if (existing->Name == type.Name) {
      *existing = std::move(type);
      return;
    }
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* SceneTypes::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->Name == name) return t.get();
  return nullptr;
}

const ComponentType* SceneTypes::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->Type == type) return t.get();
  return nullptr;
}

const ComponentType* SceneTypes::TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }

std::string SceneTypes::Names() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->Name);
  return JoinNames(names);
}

// Entries are handled one by one: a bad one is logged and skipped, and the rest still apply. An
// unregistered component or a non-object value changes nothing.
void ApplyFieldValues(Component& component, const nlohmann::json& values, std::string_view file) {
  const ComponentType* type = SceneTypes::Shared().TypeOf(component);
  if (!type || !values.is_object()) {
    Log::Error("scene", std::string(file) + ": no field values to apply");
    return;
  }
  for (const auto& [key, value] : values.items()) {
    const FieldDesc* field = type->FindField(key);
    // The field functions take the ordered JSON type, so the value is converted by way of its
    // text.
    const SceneJson v = SceneJson::parse(value.dump());
    // References are refused along with unknown names, because their Fits, Apply and Print
    // functions are not set by Ref and calling an empty function throws.
    if (!field || field->IsReference)
      Log::Error("scene", std::string(file) + ": unknown field \"" + key + "\" of " + type->Name + "; expected one of " + type->FieldNames());
    else if (!field->Fits(v))
      Log::Error("scene", std::string(file) + ": field \"" + key + "\" of " + type->Name + " is " + value.dump() + "; expected " +
                              field->Expected + "; keeping " + field->Print(component).dump());
    else
      field->Apply(component, v);
  }
}

nlohmann::json FieldValues(const Component& component) {
  nlohmann::json out = nlohmann::json::object();
  // An unregistered component gives an empty object. References are left out, matching what
  // ApplyFieldValues accepts.
  if (const ComponentType* type = SceneTypes::Shared().TypeOf(component))
    for (const FieldDesc& f : type->Fields)
      if (!f.IsReference) out[f.Name] = nlohmann::json::parse(f.Print(component).dump());
  return out;
}

void SceneTypes::AddGenerator(GeneratorDesc generator) {
  for (auto& existing : generators_)
    if (existing->Name == generator.Name) {
      *existing = std::move(generator);
      return;
    }
  generators_.push_back(std::make_unique<GeneratorDesc>(std::move(generator)));
}

const GeneratorDesc* SceneTypes::FindGenerator(std::string_view name) const {
  for (const auto& g : generators_)
    if (g->Name == name) return g.get();
  return nullptr;
}

std::string SceneTypes::GeneratorNames() const {
  std::vector<std::string> names;
  for (const auto& g : generators_) names.push_back(g->Name);
  return names.empty() ? "none" : JoinNames(names);
}

}  // namespace dm
