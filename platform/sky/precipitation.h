#pragma once
// The rain and snow around the viewer: two particle systems on child objects of the sky,
// moved each frame to stand above whatever the sky follows. Drops are simulated in world
// space, so a moving truck drives through them; the emitters lead the truck by its speed, so
// that it never outruns the rain.
#include <glm/glm.hpp>

#include "platform/engine/handle.h"
#include "platform/render/render_components.h"

namespace dm {

class SceneObject;

class Precipitation {
 public:
  // Creates the "Rain" and "Snow" objects under `parent` (stopped).
  void Build(SceneObject& parent);
  // Jumps to `centre` without leading (a new follow target, or a teleport).
  void Snap(glm::vec3 centre);
  // rain and snow 0..1; wind 0..1 slants them. `facing` (horizontal, may be zero) is where the
  // viewer looks: the drops are spread mostly in front of it, where they can be seen.
  void Update(glm::vec3 centre, glm::vec3 facing, float rain, float snow, float wind, double seconds);

  ParticleSystem* Rain() const { return rain_.Get(); }
  ParticleSystem* Snow() const { return snow_.Get(); }

  static constexpr float RainPerSecond = 5500.0f;  // drops born per second in a downpour
  static constexpr float SnowPerSecond = 900.0f;

 private:
  ComponentHandle<ParticleSystem> rain_;
  ComponentHandle<ParticleSystem> snow_;
  glm::vec3 lastCentre_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool hasCentre_ = false;
};

}  // namespace dm
