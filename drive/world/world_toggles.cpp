/*
 * Reacts to trigger events by loading, showing or repainting scene parts, and picks start and
 * finish spots by seed. The two zone components act only on events that pass IsPlayerEvent, and
 * ObjectsToggle leaves its hiding to a sequence that a re-entry can cancel. Both spot pickers pass
 * a seed from DriveSeeds through PickSpotIndex, so an equal seed and list length give the same
 * spot.
 */
#include "drive/world/world_toggles.h"

#include <random>
#include <string>

#include "drive/drive_seeds.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"

namespace dm {

std::size_t PickSpotIndex(std::uint32_t seed, std::size_t count) {
  if (count == 0) return 0;
  // The C++ standard fixes this engine's output but not the distribution's mapping, so a seed is
  // tied to a spot only within one standard library. A changed count can also move the pick.
  std::mt19937 random(seed);
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

std::uint32_t SeedPickingSpot(std::size_t index, std::size_t count) {
  // Tries seeds from 0 upwards and ends only on a match, which is why index has to be below count.
  for (std::uint32_t seed = 0;; ++seed)
    if (PickSpotIndex(seed, count) == index) return seed;
}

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
    // Emptying the handle lets the next entry load a new part.
    Env = {};
  }
  Platform::ReclaimMemory();
}

void ObjectsToggle::OnCreate() {
  // This any_cast throws unless the argument is exactly an ObjectHandle, so OnTriggerExit passes
  // the child's handle and not a pointer.
  DefineSequence("delayCo", [this](const std::any& argument) { return DelayCo(std::any_cast<ObjectHandle>(argument)); });
}

void ObjectsToggle::OnTriggerEnter(const TriggerEvent& e) {
  if (!IsPlayerEvent(e) || Object().ChildCount() == 0) return;
  // Cancels a hide still pending from an exit in this frame, which would otherwise switch the
  // child off again.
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
  // Removal comes last, as no member may be used after it.
  Object().RemoveComponent(this);
}

void ToggleFinishPoint::OnCreate() {
  if (MyFinishPoints.empty()) return;
  const std::size_t pick = PickSpotIndex(DriveSeeds::Of(GetEngine()).FinishPoint, MyFinishPoints.size());
  if (SceneObject* spot = MyFinishPoints[pick].Get()) spot->SetActive(true);
}

SceneObject* ToggleStartingPoint::GetStartingPoint(bool isRestarting) {
  Object().SetActive(true);
  if (MyStartingPoints.empty()) return nullptr;
  SceneObject* point = MyStartingPoints[PickSpotIndex(DriveSeeds::Of(GetEngine()).StartPoint, MyStartingPoints.size())].Get();
  if (!point) return nullptr;
  point->SetActive(true);
  if (SceneObject* trigger = point->GetChild(0)) trigger->SetActive(!isRestarting);
  return point;
}

}  // namespace dm
