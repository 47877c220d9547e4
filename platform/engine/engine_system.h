#pragma once
// A package that takes part in the frame (physics, tweens, audio, drawing). Each hook walks
// the systems in phase order, and systems of one phase in the order they were added; the
// engine sorts a system into place when it is added. Systems never own scene objects.
namespace dm {

// Where a system stands among the others in every hook. A later phase sees the work of the
// earlier ones of the same hook: the sound of a frame is mixed after logic and physics have
// moved its sources, and the picture is drawn last.
enum class SystemPhase {
  Input,      // devices and pointers, before anything reads them
  Logic,      // game-time work the components' logic reads back (tweens, the ads SDK's grant)
  Physics,    // rigid bodies, 2D triggers
  LateLogic,  // what follows the logic and the bodies (particles behind their emitters)
  Audio,      // mixing, after every source has moved
  Render,     // drawing and presenting
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Read once, when the system is added.
  virtual SystemPhase Phase() const { return SystemPhase::Logic; }
  // After the components' OnPhysicsStep: advance the simulation and dispatch its events.
  virtual void PhysicsStep(double /*fixedDelta*/) {}
  // After the components' OnFrame, the sequences and the delayed calls: per-frame work such as
  // tweens.
  virtual void Frame(double /*deltaTime*/, double /*realDelta*/) {}
  // After OnAfterFrame: sound mixing, drawing, presenting.
  virtual void Render() {}
  // Before a scene's objects are destroyed.
  virtual void SceneUnloading() {}
  // After a new scene has been built.
  virtual void SceneLoaded() {}
};

}  // namespace dm
