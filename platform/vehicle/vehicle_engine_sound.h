#pragma once
// The engine's voice: the start sound when the key turns, then a looped hum whose pitch
// follows the RPM and whose level follows the throttle and the revs; silence when the engine
// is off. It sits on the truck's "EngineSound" child with its two sources.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class AudioSource;
class SceneObject;
class VehicleController;

class VehicleEngineSound final : public Component {
 public:
  // Adds "EngineSound" with its sources under the truck and returns its component.
  static VehicleEngineSound* AddTo(SceneObject& truck);

  float IdleVolume = 0.3f;
  float ThrottleVolume = 0.4f;  // added at full throttle
  float RevVolume = 0.2f;       // added at maximum RPM
  float MaxPitch = 2.6f;        // the hum's pitch at maximum RPM (1 at idle)

  ComponentHandle<AudioSource> Hum;
  ComponentHandle<AudioSource> Start;

  bool IsHumming() const { return humming_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  VehicleController* Vehicle() const;

  bool wasRunning_ = false;
  bool humming_ = false;
};

}  // namespace dm
