#pragma once
// A package that takes part in the frame (physics, tweens, audio, drawing). Systems are
// called in the order of their phase value within each hook, and never own scene objects.
namespace dm {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the components' OnPhysicsStep: advance the simulation and dispatch its events.
  virtual void PhysicsStep(double /*fixedDelta*/) {}
  // After the components' OnFrame and the sequences: per-frame work such as tweens.
  virtual void Frame(double /*deltaTime*/, double /*realDelta*/) {}
  // After OnAfterFrame: drawing, sound mixing, presenting.
  virtual void Render() {}
  // Before a scene's objects are destroyed.
  virtual void SceneUnloading() {}
  // After a new scene has been built.
  virtual void SceneLoaded() {}
};

}  // namespace dm
