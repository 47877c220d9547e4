#include "platform/ads_sdk/ads_sdk_runtime.h"

#include "platform/ads_sdk/ads_sdk_core.h"
#include "platform/engine/engine.h"

namespace dm {

AdsSdkRuntime::~AdsSdkRuntime() { Stop(); }

namespace {
// The engine's record of its SDK.
struct AdsSdkSlot {
  ComponentHandle<AdsSdkRuntime> Runtime;
};
}  // namespace

AdsSdkRuntime* AdsSdkRuntime::Current() {
  const Engine* engine = Engine::CurrentOrNull();
  const AdsSdkSlot* slot = engine ? engine->Services().Find<AdsSdkSlot>() : nullptr;
  return slot ? engine->Resolve(slot->Runtime) : nullptr;
}

AdsSdkRuntime& AdsSdkRuntime::Ensure() {
  if (AdsSdkRuntime* live = Current()) return *live;
  Engine& engine = Engine::Current();
  SceneObject* object = engine.CreateObject("AdsSdk");
  engine.MarkSurvivesSceneLoad(object);
  auto* runtime = object->AddComponent<AdsSdkRuntime>();
  // Started here rather than in OnCreate: inside a scene build the creation step waits for
  // the build's end, and the SDK must answer at once.
  runtime->Start(engine);
  engine.Services().FindOrEmplace<AdsSdkSlot>().Runtime = runtime->HandleAs<AdsSdkRuntime>();
  return *runtime;
}

void AdsSdkRuntime::Start(Engine& engine) {
  core_ = std::make_unique<AdsSdkCore>(engine);
  hook_.Owner = this;
  engine.AddSystem(&hook_);
  hookedEngine_ = &engine;
}

void AdsSdkRuntime::Stop() {
  if (hookedEngine_) {
    hookedEngine_->RemoveSystem(&hook_);
    hookedEngine_ = nullptr;
  }
  core_.reset();
}

void AdsSdkRuntime::FrameHook::Frame(double, double) {
  if (Owner && Owner->core_) Owner->core_->AdvanceTo(Owner->GetEngine().Time().RealTime);
}

}  // namespace dm
