#pragma once
// Puts its object on the layer that the scene's front cameras draw.
#include "platform/engine/component.h"

namespace dm {

class SetLayer : public Component {
 public:
  static constexpr int Layer = 12;

  void OnFirstFrame() override;
};

}  // namespace dm
