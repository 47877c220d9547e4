// Delivery and game over: the completion sequence (gold saved before anything is shown), the
// game-over presentation and its panel's mode choice, and the reckless deduction.
#include "ads/ads_manager.h"
#include "core/game_controller.h"
#include "drive/job_reward.h"
#include "drive/play_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

void PlayController::OnHardHit(VehicleController&) { AddRecklessDeduction(); }

// Only a running count: three hard hits make 15. The gold itself is settled once, when
// OnJobCompleteCo works out the total.
void PlayController::AddRecklessDeduction() { RecklessDeduction += 5; }

void PlayController::OnJobComplete() { StartSequence("OnJobCompleteCo"); }

Sequence PlayController::OnJobCompleteCo() {
  WriteText(LoadingText, "");
  GameController& game = *GameController::Instance();
  VehicleController* truck = Truck();
  if (truck) {
    const std::int32_t index = game.GetTruckData("CurrentTruck");
    // Saved under the key StartFigures reads. The level is taken before the engine is stopped and
    // the truck is frozen in place.
    PreferenceStore::Current().SetFloat("Truck" + std::to_string(index) + "CurrentFuel", truck->FuelLevel());
    truck->KillEngine();
    truck->SetKinematic(true);
  }
  // The figures are copied here, so the payment and the lines shown at the end agree even if a
  // count changes during the waits in between.
  const JobRewardTerms terms{StoppedAtCheckPointReward, GameController::JobRewardAmount, OnTimeBonus,
                             RecklessDeduction, NotStoppedAtCheckPointReward};
  // The namespace is spelled out because the member TotalJobGold would otherwise hide the function
  // of the same name.
  TotalJobGold = dm::TotalJobGold(terms);
  game.ChangeTotalCash(GoldAfterDelivery(game.GetTotalCash(), TotalJobGold), "delivery payment");

  ShowObject(PlayPanel, false);
  Image* parking = ParkingImage.Get();
  if (parking) ShowParkingGauge(*parking, true);
  while (parking && parking->FillAmount() < 1.0f) {
    co_await WaitRealSeconds(0.0001);
    // The image is fetched again after each wait, since it may have gone meanwhile; a null ends
    // the loop. From empty, steps of 0.01 take about a hundred passes.
    parking = ParkingImage.Get();
    if (parking) parking->SetFillAmount(parking->FillAmount() + 0.01f);
  }
  co_await WaitRealSeconds(1.0);
  if (Image* image = ParkingImage.Get()) ShowParkingGauge(*image, false);
  ShowObject(LoadingPanel, true);
  co_await WaitRealSeconds(0.5);
  AdsManager::Instance()->ShowInterstitial();
  co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  co_await WaitRealSeconds(1.5);
  ShowObject(CompletePanel, true);
  ShowObject(LoadingPanel, false);
  const CompletionLines lines = MakeCompletionLines(terms, TotalJobGold);
  WriteText(GoldRewardedText, lines.GoldRewarded);
  WriteText(RecklessDeductionText, lines.RecklessDeduction);
  WriteText(OnTimeBonusText, lines.OnTimeBonus);
  WriteText(TotalJobGoldText, lines.TotalJobGold);
}

Sequence PlayController::OnGameOverCo() {
  // A parking gauge on show means a delivery is being completed, so game over gives way to it.
  if (const Image* parking = ParkingImage.Get(); parking && parking->IsActiveAndEnabled()) co_return;
  WriteText(LoadingText, "");
  ShowObject(PlayPanel, false);
  co_await WaitRealSeconds(1.0);
  ShowObject(LoadingPanel, true);
  co_await WaitRealSeconds(0.1);
  AdsManager::Instance()->ShowInterstitial();
  co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  co_await WaitRealSeconds(1.5);
  ShowObject(LoadingPanel, false);
  ShowObject(GameOverPanel, true);
}

void PlayController::GameOverMode(const char* mode) {
  // Stored before the reload, which keeps static fields; the restarted drive then skips the mode
  // panel and uses this choice.
  GameController::ToughOrEasyMode = mode;
  IsRestarting();
}

}  // namespace dm
