/*
 * Passes a panel's creation, showing and hiding on to its listed elements, skipping handles that
 * give no element.
 */
#include "ui/transition_comunicator.h"

#include "core/audio_controller.h"
#include "platform/engine/scene_object.h"

namespace dm {

// TransitionIn moves elements off their laid-out place, so that place is recorded first.
void TransitionComunicator::OnCreate() {
  for (const auto& handle : ChildWithTransitions)
    if (UITransition* element = handle.Get()) element->SetInPosition();
}

void TransitionComunicator::OnEnable() {
  AudioController::Instance()->PlaySFX("Transition");
  for (const auto& handle : ChildWithTransitions)
    if (UITransition* element = handle.Get()) element->TransitionIn();
}

void TransitionComunicator::OnDisable() {
  for (const auto& handle : ChildWithTransitions)
    if (UITransition* element = handle.Get()) element->TransitionOut();
}

}  // namespace dm
