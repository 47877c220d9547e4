/*
 * Turns a truck's engine state into sound, polling the controller on each frame. AddTo builds a
 * child object with two sources and hands them to the component as handles. OnFrame compares the
 * running state with the last frame's to play or cut the start sound, then starts, shapes or stops
 * the hum by RPM.
 */
#include "platform/vehicle/vehicle_engine_sound.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {
// The hum begins once the starter has the engine turning this fast (a share of idle).
constexpr float CatchFraction = 0.6f;
}  // namespace

VehicleEngineSound* VehicleEngineSound::AddTo(SceneObject& truck) {
  SceneObject* object = truck.GetEngine().CreateObject("EngineSound", &truck);
  auto* hum = object->AddComponent<AudioSource>();
  hum->Clip = SoundLibrary::Get("EngineHum");
  hum->Loop = true;
  auto* start = object->AddComponent<AudioSource>();
  start->Clip = SoundLibrary::Get("EngineStart");
  auto* sound = object->AddComponent<VehicleEngineSound>();
  sound->Hum = hum->HandleAs<AudioSource>();
  sound->Start = start->HandleAs<AudioSource>();
  return sound;
}

// Deactivation stops the sources: start afresh.
void VehicleEngineSound::OnEnable() {
  wasRunning_ = false;
  humming_ = false;
}

VehicleController* VehicleEngineSound::Vehicle() const { return Object().GetComponentInParent<VehicleController>(); }

void VehicleEngineSound::OnFrame() {
  const VehicleController* vehicle = Vehicle();
  AudioSource* hum = Hum.Get();
  AudioSource* start = Start.Get();
  const bool running = vehicle && vehicle->IsEngineRunning();
  if (running && !wasRunning_ && start) start->Play();
  if (!running && wasRunning_) {
    if (start) start->Stop();
  }
  wasRunning_ = running;

  const float idle = vehicle ? vehicle->EngineSettings.IdleRPM : 1.0f;
  const float rpm = vehicle ? vehicle->EngineRPM() : 0.0f;
  // While cranking, DriveWheels holds the RPM between 0.25 and 0.5 of idle, below the 0.6 needed
  // here, so the hum waits until the engine takes throttle.
  const bool humming = running && rpm >= idle * CatchFraction;
  if (!humming) {
    if (hum && humming_) hum->Stop();
    humming_ = false;
    return;
  }
  // Humming implies a vehicle, so the pointer needs no further test from here on.
  const float revs = std::clamp((rpm - idle) / std::max(1.0f, vehicle->MaxEngineRPM() - idle), 0.0f, 1.0f);
  if (hum) {
    // Halfway from idle to maximum the pitch is 1 + 1.6 * 0.5 = 1.8. The last factor lowers it
    // below idle: 0.6 of idle gives 0.6.
    hum->Pitch = std::max(0.5f, 1.0f + (MaxPitch - 1.0f) * revs) * std::min(1.0f, rpm / idle);
    hum->Volume = std::clamp(IdleVolume + ThrottleVolume * vehicle->ThrottleInput() + RevVolume * revs, 0.0f, 1.0f);
    if (!humming_) hum->Play();
  }
  humming_ = true;
}

}  // namespace dm
