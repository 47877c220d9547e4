#include "drive/world/world_toggles.h"

#include <random>
#include <string>

#include "drive/drive_seeds.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

std::size_t PickIndex(std::mt19937& random, std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

}  // namespace

bool IsPlayerEvent(const TriggerEvent& e) {
  return (e.Other && e.Other->CompareTag("Player")) || (e.OtherBody && e.OtherBody->CompareTag("Player"));
}

void EnvToggle::OnTriggerEnter(const TriggerEvent& e) {
  if (!IsPlayerEvent(e)) return;
  if (!Env.Get()) {
    if (SceneObject* part = GetEngine().Instantiate("GamePlay/" + Object().Name())) {
      part->SetActive(true);
      Env = part->Handle();
    }
  }
  Platform::ReclaimMemory();
}

void EnvToggle::OnTriggerExit(const TriggerEvent& e) {
  if (!IsPlayerEvent(e)) return;
  if (SceneObject* part = Env.Get()) {
    GetEngine().Destroy(part);
    Env = {};
  }
  Platform::ReclaimMemory();
}

void ObjectsToggle::OnCreate() {
  DefineSequence("delayCo", [this](const std::any& argument) { return DelayCo(std::any_cast<ObjectHandle>(argument)); });
}

void ObjectsToggle::OnTriggerEnter(const TriggerEvent& e) {
  if (!IsPlayerEvent(e) || Object().ChildCount() == 0) return;
  StopSequence("delayCo");
  Object().GetChild(0)->SetActive(true);
}

void ObjectsToggle::OnTriggerExit(const TriggerEvent& e) {
  if (!IsPlayerEvent(e) || Object().ChildCount() == 0) return;
  StartSequence("delayCo", Object().GetChild(0)->Handle());
}

Sequence ObjectsToggle::DelayCo(ObjectHandle child) {
  co_await WaitEndOfFrame();
  if (SceneObject* object = child.Get()) object->SetActive(false);
}

void ToggleMiniMap::OnCreate() {
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->Surface = MiniMapBase;
}

void ToggleMiniMap::OnTriggerEnter(const TriggerEvent& e) {
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->Surface = MinimapDestination;
  if (e.Other) GetEngine().Destroy(e.Other);
  Object().RemoveComponent(this);
}

void ToggleFinishPoint::OnCreate() {
  if (MyFinishPoints.empty()) return;
  std::mt19937 random(DriveSeeds::Of(GetEngine()).FinishPoint);
  if (SceneObject* spot = MyFinishPoints[PickIndex(random, MyFinishPoints.size())].Get()) spot->SetActive(true);
}

SceneObject* ToggleStartingPoint::GetStartingPoint(bool isRestarting) {
  Object().SetActive(true);
  if (MyStartingPoints.empty()) return nullptr;
  std::mt19937 random(DriveSeeds::Of(GetEngine()).StartPoint);
  SceneObject* point = MyStartingPoints[PickIndex(random, MyStartingPoints.size())].Get();
  if (!point) return nullptr;
  point->SetActive(true);
  if (SceneObject* trigger = point->GetChild(0)) trigger->SetActive(!isRestarting);
  return point;
}

}  // namespace dm
