/*
 * Turns a scene document into live objects in three passes: the whole tree, then references, then
 * signal bindings. The later passes wait because a reference or a call may name an object that
 * comes further on in the document. The first pass leaves handles in built_ and notes in refs_ and
 * bindings_; the notes point into the document, which must stay unchanged until Build returns.
 * Connected signals outlive the builder, so they carry their own copies.
 */
#include "platform/scene/scene_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"

namespace dm {
namespace {

// Runs the operation on the first component that has it and no other. False means the object is
// gone or nothing on it offers the operation.
bool CallOperation(SceneObject* object, const std::string& operation, const SceneJson& arg) {
  if (!object) return false;
  for (const auto& c : object->Components()) {
    const ComponentType* type = SceneTypes::Shared().TypeOf(*c);
    if (const OperationDesc* op = type ? type->FindOperation(operation) : nullptr) {
      op->Call(*c, arg);
      return true;
    }
  }
  return false;
}

// The owner is a handle because it may be destroyed before the second pass, in which case the
// reference is dropped.
struct PendingRef {
  ComponentHandle<Component> Owner;
  const FieldDesc* Field;
  const SceneJson* Value;  // a path, a list of paths, or {"children": path}
};

struct PendingBinding {
  ObjectHandle Object;
  const SceneBindingNode* Binding;
};

class DocumentBuilder {
 public:
  explicit DocumentBuilder(Engine& engine) : engine_(engine) {}

  void Build(const SceneDocument& document) {
    for (const SceneNode& root : document.Roots) BuildNode(root, nullptr, "");
    for (const PendingRef& ref : refs_)
      if (Component* owner = ref.Owner.Get()) SetReference(*owner, ref);
    for (const PendingBinding& b : bindings_) Bind(b);
  }

 private:
  SceneObject* Find(const std::string& path) const {
    // An exact match ends the search even if that object has since been destroyed, which gives
    // null.
    if (auto it = built_.find(path); it != built_.end()) return it->second.Get();
    // Inside a generator's objects: from the deepest object the file made.
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
      if (auto it = built_.find(path.substr(0, slash)); it != built_.end()) {
        SceneObject* base = it->second.Get();
        return base ? base->FindChild(path.substr(slash + 1)) : nullptr;
      }
    }
    return engine_.Find(path);
  }

  void SetReference(Component& owner, const PendingRef& ref) const {
    if (!ref.Field->IsList) {
      ref.Field->SetRef(owner, Find(ref.Value->get<std::string>()));
      return;
    }
    std::vector<SceneObject*> objects;
    if (ref.Value->is_object()) {
      // An unknown parent gives an empty list, and children already waiting to be destroyed are
      // left out.
      if (SceneObject* parent = Find((*ref.Value)["children"].get<std::string>()))
        for (SceneObject* child : parent->Children())
          if (!child->IsDestroyPending()) objects.push_back(child);
    } else {
      // A path that finds nothing adds a null, so the entries after it keep their positions.
      for (const SceneJson& path : *ref.Value) objects.push_back(Find(path.get<std::string>()));
    }
    ref.Field->SetRefs(owner, objects);
  }

  void BuildNode(const SceneNode& node, SceneObject* parent, const std::string& parentPath) {
    // A node without a name stands for its generator alone, so it must have one. It makes no
    // object of its own, and the generated objects go straight under the parent.
    if (node.Name.empty()) {
      node.Generator->Build(engine_, parent, node.GeneratorParams);
      return;
    }
    const std::string path = parentPath.empty() ? node.Name : parentPath + "/" + node.Name;
    SceneObject* object = engine_.CreateObject(node.Name, parent);
    built_[path] = object->Handle();
    // The layer is set before the children are built, so it passes down: under a parent on layer
    // 5, a child that names none gets 5, and a root gets 0.
    object->SetLayer(node.Layer.value_or(parent ? parent->Layer() : 0));
    if (node.Tag) object->SetTag(*node.Tag);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(node.Position);
    if (node.Rotation != glm::vec3(0.0f)) t.SetLocalEulerDegrees(node.Rotation);
    t.SetLocalScale(node.Scale);
    if (node.Rect) {
      auto* rect = object->AddComponent<RectTransform>();
      rect->SetAnchors(node.Rect->AnchorMin, node.Rect->AnchorMax);
      rect->Pivot = node.Rect->Pivot;
      rect->AnchoredPosition = node.Rect->Position;
      rect->SizeDelta = node.Rect->Size;
    }
    for (const SceneComponentNode& c : node.Components) {
      Component* component = c.Type->Add(*object);
      for (const SceneFieldValue& f : c.Fields) {
        // The result is used unchecked, so a field name must already be known to the component's
        // type.
        const FieldDesc* desc = f.Desc ? f.Desc : c.Type->FindField(f.Name);
        if (desc->IsReference)
          refs_.push_back({component->HandleAs<Component>(), desc, &f.Value});
        else
          desc->Apply(*component, f.Value);
      }
    }
    if (!node.Bindings.empty()) {
      // Keeps the calls in written form on the object, by component type and signal name; "arg"
      // appears only where one was given.
      auto* record = object->AddComponent<SceneBindings>();
      for (const SceneBindingNode& b : node.Bindings) {
        SceneJson calls = SceneJson::array();
        for (const SceneCall& call : b.Calls) {
          SceneJson j = {{"call", call.Target + "." + call.Operation}};
          if (!call.Arg.is_null()) j["arg"] = call.Arg;
          calls.push_back(std::move(j));
        }
        record->Bound[b.Type->Name][b.Signal] = std::move(calls);
        bindings_.push_back({object->Handle(), &b});
      }
    }
    // The document's children come before generated ones, and the object is switched off only when
    // everything below it is in place.
    for (const SceneNode& child : node.Children) BuildNode(child, object, path);
    if (node.Generator) node.Generator->Build(engine_, object, node.GeneratorParams);
    if (!node.Active) object->SetActive(false);
  }

  void Bind(const PendingBinding& pending) {
    SceneObject* object = pending.Object.Get();
    if (!object) return;
    Component* source = pending.Binding->Type->FindOn(*object);
    const SignalDesc* signal = pending.Binding->Type->FindSignal(pending.Binding->Signal);
    if (!source || !signal) return;
    struct Target {
      ObjectHandle Object;  // null: a service
      const ComponentType* Service = nullptr;
      std::string Operation;
      SceneJson Arg;
      std::string Written;
    };
    std::vector<Target> targets;
    for (const SceneCall& call : pending.Binding->Calls) {
      Target t{{}, nullptr, call.Operation, call.Arg, call.Target + "." + call.Operation};
      // Only a path the document built itself counts as an object; anything else is looked up as a
      // service type name.
      if (SceneObject* o = Find(call.Target); o && built_.count(call.Target)) t.Object = o->Handle();
      else t.Service = SceneTypes::Shared().Find(call.Target);
      targets.push_back(std::move(t));
    }
    const bool carries = signal->Carries != ArgKind::None;
    // Captures copies, because the builder is gone when the signal fires. Handles and services are
    // resolved at each firing: a lost object logs a warning, while a service that cannot be had is
    // passed over.
    signal->Connect(*source, [targets, carries](const SceneJson& value) {
      for (const Target& t : targets) {
        // A signal with a value overrides the written argument: a slider moved to 0.5 sends 0.5 to
        // each target.
        const SceneJson& arg = carries ? value : t.Arg;
        if (t.Service) {
          if (Component* c = t.Service->Service()) t.Service->FindOperation(t.Operation)->Call(*c, arg);
          continue;
        }
        if (!CallOperation(t.Object.Get(), t.Operation, arg)) Log::Warning("scene", "\"" + t.Written + "\": its object is gone; nothing called");
      }
    });
  }

  Engine& engine_;
  std::map<std::string, ObjectHandle> built_;
  std::vector<PendingRef> refs_;
  std::vector<PendingBinding> bindings_;
};

}  // namespace

void BuildSceneDocument(Engine& engine, const SceneDocument& document) {
  // A named local, so the scope stays open through all three passes.
  Engine::BuildScope scope(engine);
  DocumentBuilder(engine).Build(document);
}

}  // namespace dm
