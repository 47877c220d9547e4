// Fuel: the low-fuel warning (once per drive, from the truck), the empty-tank pop-up (once
// until a refill with gold), the fuel station's pop-up, the refill for gold and the video
// for 25 gold. The level is the truck's; it is stored per truck under CurrentFuelKey().
#include "ads/ads_manager.h"
#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "drive/play_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

constexpr std::int32_t VideoGold = 25;
constexpr double BlinkSeconds = 0.5;
constexpr double NoticeSeconds = 2.0;
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 White{1.0f};

void Sfx(const char* name) { AudioController::Instance()->PlaySFX(name); }

}  // namespace

// If GetTruckData gives the integer 3, the key is "Truck3CurrentFuel". PauseCo and RefillFuelTank
// both store under it, so a changed spelling loses touch with levels already saved.
std::string PlayController::CurrentFuelKey() {
  return "Truck" + std::to_string(GameController::Instance()->GetTruckData("CurrentTruck")) + "CurrentFuel";
}

void PlayController::TintFuelImage(glm::vec4 color) {
  if (Image* icon = FuelImage.Get()) icon->Color = color;
}

namespace {

// Null when the icon or the AudioSource on its object is missing, so callers test the result
// first.
AudioSource* FuelAlarm(ComponentHandle<Image> icon) {
  Image* t = icon.Get();
  return t ? t->Object().GetComponent<AudioSource>() : nullptr;
}

}  // namespace

// True means the name was a fuel button and has been dealt with; false leaves it to the caller.
// Closing the pop-up leaves IsFuelPopUpCoCalled set, so WatchEmptyTank does not reopen it; a paid
// refill clears the flag.
bool PlayController::FuelCommand(const std::string& btnname) {
  if (btnname == "RefillFuelTank") {
    RefillFuelTank();
  } else if (btnname == "WatchVideoAd") {
    WatchVideoAd();
  } else if (btnname == "CloseFuelPopUp") {
    Sfx("BtnClick");
    ShowObject(FuelPopUp, false);
  } else {
    return false;
  }
  return true;
}

void PlayController::OnLowFuel(VehicleController&) { StartSequence("FuelWarningCo"); }

Sequence PlayController::FuelWarningCo() {
  if (AudioSource* alarm = FuelAlarm(FuelImage)) alarm->Play();
  // The loop has no exit of its own: it blinks once a second until the sequence is stopped by
  // name, as RefillFuelTank does.
  for (;;) {
    TintFuelImage(Red);
    co_await WaitRealSeconds(BlinkSeconds);
    TintFuelImage(White);
    co_await WaitRealSeconds(BlinkSeconds);
  }
}

void PlayController::WatchEmptyTank(VehicleController& truck) {
  // An exact test: 0.01 left in the tank does not count as empty. The flag is set before the
  // sequence starts, so later calls with the tank still at zero return here.
  if (truck.FuelLevel() != 0.0f || IsFuelPopUpCoCalled) return;
  IsFuelPopUpCoCalled = true;
  StartSequence("FuelPopUpCo");
}

Sequence PlayController::FuelPopUpCo() {
  UpdateCash();
  if (AudioSource* alarm = FuelAlarm(FuelImage)) alarm->Play();
  ShowObject(FuelPopUp, true);
  // Two blinks of 0.5 s red and 0.5 s white take 2 s; then the icon is set red and the alarm
  // stops, while the pop-up stays open.
  for (int i = 0; i < 2; ++i) {
    TintFuelImage(Red);
    co_await WaitRealSeconds(BlinkSeconds);
    TintFuelImage(White);
    co_await WaitRealSeconds(BlinkSeconds);
  }
  TintFuelImage(Red);
  if (AudioSource* alarm = FuelAlarm(FuelImage)) alarm->Stop();
}

void PlayController::OnFuelStation() {
  ShowObject(FuelPopUpCloseBtn, true);
  ShowObject(FuelPopUp, true);
}

void PlayController::RefillFuelTank() {
  Sfx("BtnClick");
  GameController& game = *GameController::Instance();
  const std::int32_t gold = game.GetTotalCash();
  // Gold equal to the price is enough: 50 gold at a price of 50 refills and leaves 0. With too
  // little, the gold, the tank and the pop-up stay as they are.
  if (gold < ReFillFuelTankAmount) {
    Sfx("Error");
    WriteText(FuelRefilledOrNOtText, "NOT ENOUGH GOLD TO REFILL\nWATCH A VIDEO FOR 25 GOLD");
  } else {
    game.SetTotalCash(gold - ReFillFuelTankAmount);
    UpdateCash();
    if (VehicleController* truck = Truck()) {
      // A positive ThisTruckTotalFuel takes precedence over the truck's own capacity.
      truck->SetFuelLevel(GameController::ThisTruckTotalFuel > 0.0f ? GameController::ThisTruckTotalFuel
                                                                     : truck->FuelTankCapacity());
      PreferenceStore::Current().SetFloat(CurrentFuelKey(), truck->FuelLevel());
    }
    WriteText(FuelRefilledOrNOtText, "FUEL TANK REFILLED");
    Sfx("Achievement");
    ShowObject(FuelPopUp, false);
    TintFuelImage(White);
    if (AudioSource* alarm = FuelAlarm(FuelImage)) alarm->Stop();
    IsFuelPopUpCoCalled = false;
    StopSequence("FuelWarningCo");
  }
  StartSequence("FuelRefilledOrNotCo");
}

void PlayController::WatchVideoAd() {
  Sfx("BtnClick");
  Sfx("BtnClick");
  GameController::RewardedAdFor = "PlayFreeCash";
  AdsManager::Instance()->ShowRewardedVideoAd();
}

void PlayController::FreeGoldRewardedOrNot(bool isrewarded) {
  if (isrewarded) {
    Sfx("Achievement");
    GameController& game = *GameController::Instance();
    game.SetTotalCash(game.GetTotalCash() + VideoGold);
    UpdateCash();
    WriteText(FuelRefilledOrNOtText, "25 GOLD BRICKS ADDED");
  } else {
    Sfx("Error");
    WriteText(FuelRefilledOrNOtText, "AD SKIPPED OR NOT AVAILABLE");
  }
  GameController::RewardedAdFor = std::string();
  StartSequence("FuelRefilledOrNotCo");
}

// Callers write the text first, since this sequence just shows the notice and hides it 2 s later.
Sequence PlayController::FuelRefilledOrNotCo() {
  ShowObject(FuelRefilledOrNot, true);
  co_await WaitRealSeconds(NoticeSeconds);
  ShowObject(FuelRefilledOrNot, false);
}

}  // namespace dm
