#pragma once
// On a panel: slides its listed elements in, with the "Transition" sound, when the panel is
// shown, and out when it is hidden.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "ui/ui_transition.h"

namespace dm {

class TransitionComunicator : public Component {
 public:
  std::vector<ComponentHandle<UITransition>> ChildWithTransitions;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm
