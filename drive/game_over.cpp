/*
 * Ends the drive when cargo meets the ground or water: contacts and trigger entries both lead to
 * Touched, which raises the shared IsGameOver flag and starts PlayController's "OnGameOver"
 * sequence.
 */
#include "drive/game_over.h"

#include "core/game_controller.h"
#include "drive/play_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"

namespace dm {

bool IsCargoTag(const SceneObject& object) { return object.CompareTag("Cargo") || object.CompareTag("cargo"); }

void GameOver::Touched(SceneObject* other, SceneObject* otherBody) {
  SceneObject* toucher = otherBody ? otherBody : other;
  if (!toucher || !IsCargoTag(*toucher)) return;
  GameController& game = *GameController::Instance();
  if (game.IsGameOver) return;
  // Set before the sequence starts, so further pieces landing stop at the check above and the
  // sequence is not started twice.
  game.IsGameOver = true;
  if (auto* drive = GetEngine().FindObjectOfType<PlayController>()) drive->StartSequence("OnGameOver");
}

void MarkGameOverGround(SceneObject& world) {
  for (auto* ground : world.GetComponentsInChildren<HeightfieldCollider>(true))
    if (!ground->Object().GetComponent<GameOver>()) ground->Object().AddComponent<GameOver>();
  // Visits the whole tree, the root included; the GetComponent test keeps a repeated call from
  // adding a second GameOver.
  auto walk = [](auto&& self, SceneObject& object) -> void {
    if (object.CompareTag("water") && !object.GetComponent<GameOver>()) object.AddComponent<GameOver>();
    for (SceneObject* child : object.Children()) self(self, *child);
  };
  walk(walk, world);
}

void GameOver::OnContact(const ContactEvent& contact) { Touched(contact.Other, contact.OtherBody); }

void GameOver::OnTriggerEnter(const TriggerEvent& e) { Touched(e.Other, e.OtherBody); }

}  // namespace dm
