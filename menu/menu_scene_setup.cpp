// What the menu's controller takes from the running game as the scene is created, beside what
// the scene file gives it: the trucks' figures from the catalog the vehicle is built from (so
// the garage shows the numbers the drive uses), the price ladder padded to one entry per truck,
// the figure bars' scales, the mixer's groups and the controls' stored transparency.
#include <algorithm>

#include "menu/game_play_ui_controller.h"
#include "core/control_transparency.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_catalog.h"

namespace dm {
namespace {

// Volume sliders run from -50 dB to +10 dB; the bottom stop is silence, which the mixer reaches
// at -80 dB, so a player can mute a group without the slider's travel being mostly inaudible.
constexpr float kVolumeFloor = -50.0f;
constexpr float kSilence = -80.0f;

float SliderVolume(float value) { return value <= kVolumeFloor ? kSilence : value; }

// A bar's full scale: a tenth above the largest truck's figure.
float Top(const std::vector<float>& values) {
  float top = 1.0f;
  for (float v : values) top = std::max(top, v);
  return top * 1.1f;
}

}  // namespace

void GamePlayUIController::TakeSceneFigures() {
  if (TruckWeight.empty()) {
    for (const TruckSpec& model : DefaultTruckSpecs()) {
      TruckWeight.push_back(model.Mass);
      TruckSpeed.push_back(model.TopSpeed);
      TruckTorque.push_back(model.PeakTorque);
      TruckRpm.push_back(model.MaxEngineRPM);
      TruckFuelCapacity.push_back(model.FuelCapacity);
    }
  }
  // A missing price is the last one; a missing flag a locked truck; the first truck is always
  // unlocked, so a new player has one to drive.
  const std::size_t count = Trucks.size();
  TruckUnlockedCashPrice.resize(count, TruckUnlockedCashPrice.empty() ? 0 : TruckUnlockedCashPrice.back());
  TrucksUnlockedOrNot.resize(count, false);
  if (count > 0) TrucksUnlockedOrNot[0] = true;
  const std::pair<const std::vector<float>*, ComponentHandle<Slider>> bars[] = {
      {&TruckWeight, TruckWeightSlider}, {&TruckSpeed, TruckSpeedSlider}, {&TruckTorque, TruckTorqueSlider},
      {&TruckRpm, TruckRpmSlider}, {&TruckFuelCapacity, TruckFuelCapacitySlider}};
  for (const auto& [values, slider] : bars)
    if (Slider* s = slider.Get()) s->MaxValue = Top(*values);

  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) {
    AudioMixer& mixer = audio->Mixer();
    MasterAMG = &mixer.Master();
    MusicAMG = mixer.FindGroup("Music");
    SfxAMG = mixer.FindGroup("Sfx");
  }
  if (Camera* garage = TruckSelectionCamera.Get()) garage->SetEnabled(false);
  const float alpha = StoredControlTransparency();
  if (Slider* s = ControlsTransparencySlider.Get()) s->SetValueWithoutNotify(alpha);
  PreviewTransparency(alpha);
}

// The previews' controls take the alpha the drive's on-screen controls are drawn with.
void GamePlayUIController::PreviewTransparency(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (ObjectHandle holder : {ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder})
    if (SceneObject* sides = holder.Get())
      for (Text* glyph : sides->GetComponentsInChildren<Text>(true)) glyph->Color.a = alpha;
}

void GamePlayUIController::OnMasterVolumeSlider(float value) { MasterVolume(SliderVolume(value)); }
void GamePlayUIController::OnMusicVolumeSlider(float value) { MusicVolume(SliderVolume(value)); }
void GamePlayUIController::OnSfxVolumeSlider(float value) { SfxVolume(SliderVolume(value)); }

void GamePlayUIController::SetControlsTransparency(float value) {
  PreferenceStore::Current().SetFloat("Transparency", value);
  PreviewTransparency(value);
}

void GamePlayUIController::BackFromSearch() {
  BackFrom("Search");
  // Leaving the search goes back to the destination map, the way the player came.
  SetActive(JobSearchObj, false);
  SetActive(SearchingJobPanel, false);
  SetActive(DestinationPanel, true);
}

}  // namespace dm
