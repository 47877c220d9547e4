/*
 * Plays the job search as a chain of timed steps. Enabling the object resets the markers and
 * schedules the sweep collider, the first contact lights the touched marker, and a second later
 * the found job is shown and this object switches itself off. Enabling it again starts a new
 * search.
 */
#include "menu/job_search.h"

#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider_2d.h"

namespace dm {
namespace {

void PutAway(SceneObject& marker, bool enabledTrigger, bool active) {
  if (auto* box = marker.GetComponent<BoxCollider2D>()) box->SetEnabled(enabledTrigger);
  if (auto* image = marker.GetComponent<Image>()) image->SetEnabled(false);
  marker.SetActive(active);
}

}  // namespace

JobSearch::JobSearch() {
  DefineOperation("OnCollider", [this] { OnCollider(); });
  DefineOperation("Found", [this] { Found(); });
}

void JobSearch::OnEnable() {
  StartedAt = GetEngine().Time().GameTime;
  SweepEnabledAt = TouchedAt = FoundAt = -1;
  auto marker = [this](std::int32_t i) -> SceneObject* {
    return i >= 0 && std::size_t(i) < Countries.size() ? Countries[std::size_t(i)].Get() : nullptr;
  };
  // Here number still holds the start of the previous search, so its marker must be put away
  // before the loop below overwrites it.
  if (SceneObject* previous = marker(number)) PutAway(*previous, false, false);
  if (auto* sweep = Object().GetComponent<PolygonCollider2D>()) sweep->SetEnabled(false);
  for (std::size_t i = 0; i < Countries.size(); ++i)
    if (SceneObject* m = Countries[i].Get())
      if (GameController::StartingLocation && m->Name() == *GameController::StartingLocation) number = std::int32_t(i);
  if (SceneObject* current = marker(number)) PutAway(*current, true, true);
  // Both bounds are included, so the sweep begins after 2 or 3 seconds.
  Invoke("OnCollider", double(std::uniform_int_distribution<int>(2, 3)(random_)));
  if (SceneObject* taken = JobTaken.Get()) taken->SetActive(false);
}

void JobSearch::OnCollider() {
  if (auto* sweep = Object().GetComponent<PolygonCollider2D>()) sweep->SetEnabled(true);
  SweepEnabledAt = GetEngine().Time().GameTime;
}

void JobSearch::OnTriggerEnter2D(const Trigger2DEvent& event) {
  auto* sweep = Object().GetComponent<PolygonCollider2D>();
  // The first contact disables the sweep, so further contacts end here and Found is scheduled once
  // per search.
  if (!sweep || !sweep->Enabled()) return;
  sweep->SetEnabled(false);
  TouchedAt = GetEngine().Time().GameTime;
  if (event.Other)
    if (auto* image = event.Other->GetComponent<Image>()) image->SetEnabled(true);
  Invoke("Found", 1.0);
}

void JobSearch::Found() {
  AudioController::Instance()->PlaySFX("Achievement");
  FoundAt = GetEngine().Time().GameTime;
  if (SceneObject* taken = JobTaken.Get()) taken->SetActive(true);
  Object().SetActive(false);
}

}  // namespace dm
