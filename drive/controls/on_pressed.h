#pragma once
// The press feedback of an on-screen control button: while held its images take a tint, and an
// outline behind it shows and grows once (a pulse), then hides. The scene binds OnDown and OnUp
// to the button's press and release.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Image;

class OnPressed final : public Component {
 public:
  std::vector<ComponentHandle<Image>> ImagesToEffect;
  std::vector<std::string> ImagesToEffectPaths;  // the scene's list, resolved when created
  glm::vec4 ColorToApply{1.0f, 0.0f, 0.0f, 1.0f};
  float ColorApplyDuration = 0.1f;
  ObjectHandle Outline;
  float OutlineScale = 1.3f;
  float OutlineScaleDuration = 0.2f;
  glm::vec3 NormalScale{1.0f};

  void OnCreate() override;
  void OnDown();
  void OnUp();
  void OutlineOff();
};

}  // namespace dm
