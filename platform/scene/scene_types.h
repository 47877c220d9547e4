#pragma once
// The type registry: each component type a scene file may name, described once. A type's
// fields (value fields and references to other objects), its operations (what buttons and the
// automation `call` command run, with their argument type) and, for long-lived services, how
// to reach the one instance from any scene. The loader checks and applies files with it, the
// printer writes live objects back with it, and `print object` shows components through it.
//
// Platform types register themselves (RegisterPlatformSceneTypes); game code registers its
// controllers from its own modules, since the platform never sees game headers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene_object.h"
#include "platform/scene/scene_values.h"

namespace dm {

using SceneJson = nlohmann::ordered_json;

struct FieldDesc {
  std::string Name;
  std::string Expected;  // what a value must look like, for error messages
  // Value fields.
  std::function<bool(const SceneJson&)> Fits;
  std::function<void(Component&, const SceneJson&)> Apply;
  std::function<SceneJson(const Component&)> Print;
  // Reference fields: the target's type (empty: any object) and how to set and read it.
  bool IsReference = false;
  std::type_index RefType{typeid(void)};
  std::function<void(Component&, SceneObject*)> SetRef;
  std::function<SceneObject*(const Component&)> GetRef;
  // A list of references: written as a list of paths, or {"children": PATH} for every child
  // of one object in order (what a generator made, say). An entry whose object has gone
  // stays in the list as a null handle, so positions keep their meaning.
  bool IsList = false;
  std::function<void(Component&, const std::vector<SceneObject*>&)> SetRefs;
  std::function<std::vector<SceneObject*>(const Component&)> GetRefs;
};

enum class ArgKind { None, String, Int, Float, Bool };
const char* ArgKindName(ArgKind kind);
bool ArgFits(ArgKind kind, const SceneJson& value);

struct OperationDesc {
  std::string Name;
  ArgKind Arg = ArgKind::None;
  std::function<void(Component&, const SceneJson& arg)> Call;
};

// A signal a file binds operations to ("onClick" of a button). A signal that carries a value
// (a slider's "onValueChanged") passes it as the argument of every operation bound to it.
struct SignalDesc {
  std::string Name;
  ArgKind Carries = ArgKind::None;
  std::function<void(Component&, std::function<void(const SceneJson& value)>)> Connect;
};

struct ComponentType {
  std::string Name;
  std::type_index Type{typeid(void)};
  std::function<Component*(SceneObject&)> Add;
  std::vector<FieldDesc> Fields;
  std::vector<OperationDesc> Operations;
  std::vector<SignalDesc> Signals;
  // For a long-lived service: its one instance (made on first use), so any scene's buttons
  // and scripts reach it by type name without the object being in that scene's files.
  std::function<Component*()> Service;

  const FieldDesc* FindField(std::string_view name) const;
  const OperationDesc* FindOperation(std::string_view name) const;
  const SignalDesc* FindSignal(std::string_view name) const;
  std::string FieldNames() const;
  std::string OperationNames() const;
  // This type exactly (an Outline is not taken for a Shadow), on one object.
  Component* FindOn(const SceneObject& object) const;
};

// Procedural content named from a file: a generator builds objects in code under the node's
// object (or, for a node without a name, under the node's parent), from checked parameters.
struct GeneratorDesc {
  std::string Name;
  // Parameter name -> what it must be; a missing parameter takes the generator's default.
  std::vector<std::pair<std::string, FieldDesc>> Params;
  // Paths (from where it builds) of the objects it makes that files may refer to.
  std::vector<std::string> Provides;
  std::function<void(Engine& engine, SceneObject* parent, const SceneJson& params)> Build;
};

// A parameter of a generator, checked as a field of that value type.
template <class V>
std::pair<std::string, FieldDesc> GeneratorParam(std::string name) {
  FieldDesc f;
  f.Name = name;
  f.Expected = SceneValue<V>::Expected();
  f.Fits = [](const SceneJson& j) { return SceneValue<V>::Fits(j); };
  return {std::move(name), std::move(f)};
}

class SceneTypes {
 public:
  // The descriptions are fixed tables of what the code defines, the same for every engine, so
  // one set serves the process; registering a type again replaces it.
  static SceneTypes& Shared();

  void Add(ComponentType type);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* TypeOf(const Component& component) const;
  std::string Names() const;
  const std::vector<std::unique_ptr<ComponentType>>& All() const { return types_; }

  void AddGenerator(GeneratorDesc generator);
  const GeneratorDesc* FindGenerator(std::string_view name) const;
  std::string GeneratorNames() const;

  // A small fluent describer: SceneTypes::Shared().Define<T>("T").Field(...).Ref(...)...;
  template <class T>
  class Describer;
  template <class T>
  Describer<T> Define(std::string name);

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::vector<std::unique_ptr<GeneratorDesc>> generators_;
};

template <class H>
struct HandleTarget;
template <class U>
struct HandleTarget<ComponentHandle<U>> {
  using Type = U;
};

template <class T>
class SceneTypes::Describer {
 public:
  Describer(SceneTypes& types, std::string name) : types_(types) {
    type_.Name = std::move(name);
    type_.Type = typeid(T);
    type_.Add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
  }
  Describer(const Describer&) = delete;
  ~Describer() { types_.Add(std::move(type_)); }

  // Members of a base class (a Graphic's Color) count as the type's own.
  template <class V, class B>
  Describer& Field(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    return Property<V>(std::move(name), [member](const T& t) { return t.*member; },
                       [member](T& t, V v) { t.*member = std::move(v); });
  }
  template <class V, class Get, class Set>
  Describer& Property(std::string name, Get get, Set set) {
    FieldDesc f;
    f.Name = std::move(name);
    f.Expected = SceneValue<V>::Expected();
    f.Fits = [](const SceneJson& j) { return SceneValue<V>::Fits(j); };
    f.Apply = [set](Component& c, const SceneJson& j) { set(static_cast<T&>(c), SceneValue<V>::Read(j)); };
    f.Print = [get](const Component& c) { return SceneValue<V>::Write(get(static_cast<const T&>(c))); };
    type_.Fields.push_back(std::move(f));
    return *this;
  }
  template <class E, class B>
  Describer& Enum(std::string name, E B::*member, std::vector<std::string> names) {
    FieldDesc f;
    f.Name = std::move(name);
    f.Expected = "one of " + JoinNames(names);
    f.Fits = [names](const SceneJson& j) { return j.is_string() && IndexOf(names, j.get<std::string>()) >= 0; };
    f.Apply = [member, names](Component& c, const SceneJson& j) {
      static_cast<T&>(c).*member = E(IndexOf(names, j.get<std::string>()));
    };
    f.Print = [member, names](const Component& c) {
      const auto i = std::size_t(static_cast<const T&>(c).*member);
      return SceneJson(i < names.size() ? names[i] : std::string("?"));
    };
    type_.Fields.push_back(std::move(f));
    return *this;
  }
  // A reference to an object (ObjectHandle) or to a component of another object.
  template <class H, class B>
  Describer& Ref(std::string name, H B::*member) {
    FieldDesc f;
    f.Name = std::move(name);
    f.IsReference = true;
    if constexpr (std::is_same_v<H, ObjectHandle>) {
      f.Expected = "an object path";
      f.SetRef = [member](Component& c, SceneObject* o) { static_cast<T&>(c).*member = o ? o->Handle() : ObjectHandle{}; };
      f.GetRef = [member](const Component& c) { return (static_cast<const T&>(c).*member).Get(); };
    } else {
      using Target = typename HandleTarget<H>::Type;
      f.RefType = typeid(Target);
      f.Expected = "an object path";
      f.SetRef = [member](Component& c, SceneObject* o) {
        Target* target = o ? o->GetComponent<Target>() : nullptr;
        static_cast<T&>(c).*member = target ? target->template HandleAs<Target>() : H{};
      };
      f.GetRef = [member](const Component& c) -> SceneObject* {
        Target* target = (static_cast<const T&>(c).*member).Get();
        return target ? &target->Object() : nullptr;
      };
    }
    type_.Fields.push_back(std::move(f));
    return *this;
  }
  // A list of references to objects or to components of other objects.
  template <class H, class B>
  Describer& Ref(std::string name, std::vector<H> B::*member) {
    FieldDesc f;
    f.Name = std::move(name);
    f.IsReference = true;
    f.IsList = true;
    f.Expected = "a list of object paths, or {\"children\": PATH}";
    if constexpr (std::is_same_v<H, ObjectHandle>) {
      f.SetRefs = [member](Component& c, const std::vector<SceneObject*>& objects) {
        auto& list = static_cast<T&>(c).*member;
        list.clear();
        for (SceneObject* o : objects) list.push_back(o ? o->Handle() : ObjectHandle{});
      };
      f.GetRefs = [member](const Component& c) {
        std::vector<SceneObject*> out;
        for (const ObjectHandle& h : static_cast<const T&>(c).*member) out.push_back(h.Get());
        return out;
      };
    } else {
      using Target = typename HandleTarget<H>::Type;
      f.RefType = typeid(Target);
      f.SetRefs = [member](Component& c, const std::vector<SceneObject*>& objects) {
        auto& list = static_cast<T&>(c).*member;
        list.clear();
        for (SceneObject* o : objects) {
          Target* target = o ? o->GetComponent<Target>() : nullptr;
          list.push_back(target ? target->template HandleAs<Target>() : H{});
        }
      };
      f.GetRefs = [member](const Component& c) {
        std::vector<SceneObject*> out;
        for (const H& h : static_cast<const T&>(c).*member) {
          Target* target = h.Get();
          out.push_back(target ? &target->Object() : nullptr);
        }
        return out;
      };
    }
    type_.Fields.push_back(std::move(f));
    return *this;
  }
  Describer& Operation(std::string name, void (T::*method)()) {
    type_.Operations.push_back({std::move(name), ArgKind::None,
                                [method](Component& c, const SceneJson&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }
  template <class A>
  Describer& Operation(std::string name, void (T::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    ArgKind kind = ArgKind::String;
    if constexpr (std::is_same_v<Plain, bool>) kind = ArgKind::Bool;
    else if constexpr (std::is_integral_v<Plain>) kind = ArgKind::Int;
    else if constexpr (std::is_floating_point_v<Plain>) kind = ArgKind::Float;
    type_.Operations.push_back({std::move(name), kind, [method](Component& c, const SceneJson& arg) {
                                  (static_cast<T&>(c).*method)(arg.get<Plain>());
                                }});
    return *this;
  }
  // An operation written as a function of the component, for methods that return a value.
  Describer& OperationFn(std::string name, std::function<void(T&)> call) {
    type_.Operations.push_back(
        {std::move(name), ArgKind::None, [call](Component& c, const SceneJson&) { call(static_cast<T&>(c)); }});
    return *this;
  }
  // An operation with an argument, written as a function of the component and the argument.
  template <class A>
  Describer& OperationWith(std::string name, std::function<void(T&, A)> call) {
    ArgKind kind = ArgKind::String;
    if constexpr (std::is_same_v<A, bool>) kind = ArgKind::Bool;
    else if constexpr (std::is_integral_v<A>) kind = ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) kind = ArgKind::Float;
    type_.Operations.push_back({std::move(name), kind, [call](Component& c, const SceneJson& arg) {
                                  call(static_cast<T&>(c), arg.get<A>());
                                }});
    return *this;
  }
  template <class S>
  Describer& Signal(std::string name, S T::*member) {
    type_.Signals.push_back({std::move(name), ArgKind::None,
                             [member](Component& c, std::function<void(const SceneJson&)> f) {
                               (static_cast<T&>(c).*member).AddListener([f] { f(SceneJson()); });
                             }});
    return *this;
  }
  // A signal of one float (a slider's value).
  template <class S>
  Describer& FloatSignal(std::string name, S T::*member) {
    type_.Signals.push_back({std::move(name), ArgKind::Float,
                             [member](Component& c, std::function<void(const SceneJson&)> f) {
                               (static_cast<T&>(c).*member).AddListener([f](float v) { f(SceneJson(v)); });
                             }});
    return *this;
  }
  Describer& Raw(FieldDesc field) {
    type_.Fields.push_back(std::move(field));
    return *this;
  }
  Describer& Service(std::function<T*()> instance) {
    type_.Service = [instance] { return static_cast<Component*>(instance()); };
    return *this;
  }

 private:
  SceneTypes& types_;
  ComponentType type_;
};

template <class T>
SceneTypes::Describer<T> SceneTypes::Define(std::string name) {
  return Describer<T>(*this, std::move(name));
}

// Sets a component's fields from a data file's object through its type's description. Unknown
// fields and values of the wrong kind are logged with the file's name and left as they were.
void ApplyFieldValues(Component& component, const nlohmann::json& values, std::string_view file);
// Every field of a component by its type's description.
nlohmann::json FieldValues(const Component& component);

// The engine's own widgets, effects, canvas and audio source.
void RegisterPlatformSceneTypes();

}  // namespace dm
