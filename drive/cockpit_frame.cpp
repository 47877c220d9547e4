// The cockpit's per-frame rules while a truck exists: the indicator tick (one tick at the
// start of each lit half-second), the empty-tank watch and the speed readout. The gauges'
// values are the truck's own work (Gauges()).
#include <cmath>

#include "drive/play_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

void PlayController::OnFrame() {
  VehicleController* truck = Truck();
  if (!truck) return;
  TickIndicator(*truck);
  WatchEmptyTank(*truck);
  UpdateDashboard(*truck);
}

VehicleGauges PlayController::Gauges() { return {EngineRPMSlider, GearSlider, FuelSlider}; }

void PlayController::TickIndicator(VehicleController& truck) {
  AudioSource* tick = IndicatorAudioSource.Get();
  if (truck.IndicatorMode() == 0) {
    truck.SetIndicatorTimer(0.0f);
    if (tick && tick->IsPlaying()) tick->Stop();
    return;
  }
  const float t = truck.IndicatorTimer();
  if (t >= 0.5f) {
    if (tick && tick->IsPlaying()) tick->Stop();
  } else if (tick && !tick->IsPlaying() && t <= 0.05f) {
    tick->Play();
  }
  if (t >= 1.0f) truck.SetIndicatorTimer(0.0f);
}

namespace {

const glm::vec4 LampOff{1.0f, 1.0f, 1.0f, 0.55f};

void Light(ComponentHandle<Text> icon, bool lit, glm::vec4 litColor) {
  if (Text* t = icon.Get()) t->Color = lit ? litColor : LampOff;
}

// A gauge bar's fill: its usual colour, or the warning colour past `warnAt` of its range.
void ColourFill(ComponentHandle<Slider> gauge, glm::vec4 normal, glm::vec4 warning, bool warnAbove, float warnAt) {
  const Slider* slider = gauge.Get();
  const SceneObject* fill = slider ? slider->FillRect.Get() : nullptr;
  Image* image = fill ? fill->GetComponent<Image>() : nullptr;
  if (!image) return;
  const float share = slider->NormalizedValue();
  image->Color = (warnAbove ? share >= warnAt : share <= warnAt) ? warning : normal;
}

}  // namespace

void PlayController::UpdateDashboard(const VehicleController& truck) {
  // The arrows light while the truck's lamps do, so the button shows what the truck shows.
  const int mode = truck.IndicatorMode();
  const bool lit = mode != 0 && truck.IndicatorTimer() < 0.5f;
  const glm::vec4 green{0.35f, 1.0f, 0.35f, 1.0f};
  Light(LeftIndicatorIcon, lit && (mode == 2 || mode == 3), green);
  Light(RightIndicatorIcon, lit && (mode == 1 || mode == 3), green);
  Light(HazardIcon, lit && mode == 3, {1.0f, 0.3f, 0.25f, 1.0f});
  ColourFill(EngineRPMSlider, {0.42f, 0.85f, 0.45f, 1.0f}, {1.0f, 0.32f, 0.25f, 1.0f}, true, 0.85f);
  ColourFill(FuelSlider, {0.96f, 0.77f, 0.33f, 1.0f}, {1.0f, 0.32f, 0.25f, 1.0f}, false, 0.15f);

  Text* readout = SpeedometerText.Get();
  if (!readout) return;
  const int kmh = int(std::lround(std::abs(truck.ForwardSpeed())));
  // Rewritten only when the figure changes: a new string every frame would relayout the text.
  if (kmh != shownKmh_) {
    shownKmh_ = kmh;
    readout->Content = std::to_string(kmh);
  }
}

}  // namespace dm
