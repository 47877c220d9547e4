// Pause and resume. The pause stops game time at once, so its waits are in real time; the
// tank's level is stored on the way in, so quitting from the pause menu keeps it.
#include "ads/ads_manager.h"
#include "core/audio_controller.h"
#include "drive/play_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

Sequence PlayController::PauseCo() {
  WriteText(LoadingText, "PAUSING");
  ShowObject(PlayPanel, false);
  ShowObject(LoadingPanel, true);
  if (VehicleController* truck = Truck(); truck && truck->IsEngineRunning()) truck->StopTruckVol = true;
  GetEngine().SetTimeScale(0.0);
  if (const VehicleController* truck = Truck())
    PreferenceStore::Current().SetFloat(CurrentFuelKey(), truck->FuelLevel());
  co_await WaitRealSeconds(0.5);
  AdsManager::Instance()->ShowInterstitial();
  co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  co_await WaitRealSeconds(0.5);
  ShowObject(LoadingPanel, false);
  ShowObject(PausePanel, true);
}

void PlayController::OnResume() {
  AudioController::Instance()->PlaySFX("BtnClick");
  WriteText(LoadingText, "RESUMING");
  ShowObject(PlayPanel, true);
  ShowObject(PausePanel, false);
  ShowObject(PauseJobDescriptionSection, true);
  ShowObject(ControlSideSection, false);
  GetEngine().SetTimeScale(1.0);
  VehicleController* truck = Truck();
  if (truck && truck->IsEngineRunning()) truck->StopTruckVol = false;
  // Hiding the driving panel silenced the beeper on the gear label; in reverse it sounds again.
  if (truck && truck->CanReverse())
    if (Text* label = ReverseText.Get())
      if (AudioSource* beeper = label->Object().GetComponent<AudioSource>()) beeper->Play();
}

}  // namespace dm
