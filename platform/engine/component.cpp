/*
 * Keeps a component's named sequences and operations and passes its requests on to the engine. The
 * definitions live here, while running sequences and delayed calls live in the engine, tied to the
 * component by its id. Most calls go through the owning object, so they need the component to be
 * attached to one.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Engine& Component::GetEngine() const { return object_->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && !object_->IsDestroyPending() && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive or dying object only the flag changes; the engine reads it when the hierarchy
  // next becomes active.
  if (!object_ || !object_->ActiveInHierarchy() || object_->IsDestroyPending()) return;
  if (enabled)
    GetEngine().ActivateComponent(*this);
  else
    GetEngine().DeactivateComponent(*this);
}

void Component::DefineSequence(std::string name, SequenceFactory factory) {
  for (NamedSequence& s : sequences_)
    if (s.Name == name) {
      // Later starts use the new factory; copies already running go on.
      s.Factory = std::move(factory);
      return;
    }
  sequences_.push_back({std::move(name), std::move(factory)});
}

void Component::StartSequence(std::string_view name, std::any argument) {
  for (const NamedSequence& s : sequences_) {
    if (s.Name != name) continue;
    if (!object_->ActiveInHierarchy() || object_->IsDestroyPending()) {
      Log::Error("engine", "sequence \"" + std::string(name) + "\" not started: its object \"" + object_->Path() +
                               "\" is inactive");
      return;
    }
    // A copy already running under this name is not stopped: a second start adds a second one, and
    // StopSequence ends both.
    GetEngine().StartSequence(*this, s.Name, s.Factory(argument));
    return;
  }
  Log::Error("engine", "no sequence named \"" + std::string(name) + "\" on \"" + object_->Path() +
                           "\"; define it with DefineSequence before starting it");
}

void Component::StopSequence(std::string_view name) { GetEngine().StopSequences(*this, name); }
int Component::RunningSequenceCount(std::string_view name) const {
  return GetEngine().RunningSequenceCount(*this, name);
}

void Component::DefineOperation(std::string name, std::function<void()> operation) {
  for (NamedOperation& o : operations_)
    if (o.Name == name) {
      o.Operation = std::move(operation);
      return;
    }
  operations_.push_back({std::move(name), std::move(operation)});
}

bool Component::CallOperation(std::string_view name) {
  for (const NamedOperation& o : operations_)
    if (o.Name == name) {
      auto operation = o.Operation;  // the operation may redefine itself
      operation();
      return true;
    }
  Log::Error("engine", "no operation named \"" + std::string(name) + "\" on \"" + object_->Path() + "\"");
  return false;
}

// The name is looked up when the call comes due, so the operation may be defined or replaced after
// this.
void Component::Invoke(std::string_view name, double delaySeconds) {
  GetEngine().Invoke(*this, std::string(name), delaySeconds);
}
void Component::CancelInvoke(std::string_view name) { GetEngine().CancelInvoke(*this, name); }
bool Component::IsInvoking(std::string_view name) const { return GetEngine().IsInvoking(*this, name); }

}  // namespace dm
