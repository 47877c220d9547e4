#include "menu/menu_automation.h"

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

#include "core/game_controller.h"
#include "environment/day_season_weather_system.h"
#include "menu/daily_reward_handler.h"
#include "menu/game_play_ui_controller.h"
#include "menu/job_search.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/automation/automation_driver.h"
#include "platform/datetime/local_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/quality_settings.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {
namespace {

using Args = AutomationDriver::Arguments;

nlohmann::json Optional(const std::optional<std::string>& value) { return value ? nlohmann::json(*value) : nlohmann::json(); }

const char* ModeName(MobileControllerMode mode) {
  switch (mode) {
    case MobileControllerMode::TouchScreenButtons: return "TouchScreenButtons";
    case MobileControllerMode::SteeringWheel: return "SteeringWheel";
    case MobileControllerMode::Tilt: return "Tilt";
  }
  return "";
}

nlohmann::json MenuState(Engine& engine) {
  nlohmann::json j;
  j["cross"] = {{"StartingLocation", Optional(GameController::StartingLocation)},
                {"DestinationLocation", Optional(GameController::DestinationLocation)},
                {"RewardedAdFor", Optional(GameController::RewardedAdFor)},
                {"ThisTruckTotalFuel", GameController::ThisTruckTotalFuel},
                {"TruckMaxSpeed", GameController::TruckMaxSpeed},
                {"IsFromPlay", GameController::IsFromPlay}};
  j["quality"] = {{"level", QualitySettings::GetQualityLevel()},
                  {"shadows", int(QualitySettings::Shadows())},
                  {"shadowMapSize", QualitySettings::ShadowMapSize()},
                  {"msaa", QualitySettings::MsaaSamples()}};
  j["controllerMode"] = ModeName(CurrentMobileControllerMode());
  if (AudioSystem* audio = AudioSystem::Of(engine)) {
    float master = 0, music = 0, sfx = 0;
    audio->Mixer().GetFloat("MasterEx", master);
    audio->Mixer().GetFloat("MusicEx", music);
    audio->Mixer().GetFloat("SfxEx", sfx);
    j["mixer"] = {{"MasterEx", master}, {"MusicEx", music}, {"SfxEx", sfx}};
  }
  if (auto* m = engine.FindObjectOfType<GamePlayUIController>(true)) {
    auto shown = [&](std::int32_t i) {
      return i >= 0 && std::size_t(i) < m->Trucks.size() && m->Trucks[std::size_t(i)].Get() &&
             m->Trucks[std::size_t(i)].Get()->ActiveSelf();
    };
    nlohmann::json trucksShown = nlohmann::json::array();
    for (std::int32_t i = 0; i < std::int32_t(m->Trucks.size()); ++i)
      if (shown(i)) trucksShown.push_back(i);
    const Camera* mainCamera = m->MainCamera.Get();
    const Camera* garageCamera = m->TruckSelectionCamera.Get();
    j["menu"] = {{"TruckShowing", m->TruckShowing},
                 {"trucksShown", trucksShown},
                 {"StartingLocation", m->StartingLocation},
                 {"DestinationLocation", m->DestinationLocation},
                 {"hiddentap", m->hiddentap},
                 {"CurrentGraphics", m->CurrentGraphics},
                 {"CurrentShadows", m->CurrentShadows},
                 {"CurrentAntiAliasing", m->CurrentAntiAliasing},
                 {"CurrentCameraFar", m->CurrentCameraFar},
                 {"CurrentControlSide", m->CurrentControlSide},
                 {"mainCamera", mainCamera && mainCamera->Enabled()},
                 {"garageCamera", garageCamera && garageCamera->Enabled()},
                 {"loadingSlider", m->LoadingSlider.Get() ? m->LoadingSlider.Get()->Value() : -1.0f},
                 {"trucks", m->Trucks.size()},
                 {"TruckFuelCapacity", m->TruckFuelCapacity},
                 {"TruckSpeed", m->TruckSpeed},
                 {"TruckUnlockedCashPrice", m->TruckUnlockedCashPrice}};
  }
  if (auto* reward = engine.FindObjectOfType<DailyRewardHandler>(true))
    j["reward"] = {{"CurrentDay", reward->CurrentDay},
                   {"StartCounting", reward->StartCounting},
                   {"oldDate", FormatFixed(reward->oldDate)},
                   {"counting", reward->RunningSequenceCount("Counting")}};
  if (auto* search = engine.FindObjectOfType<JobSearch>(true))
  {
    const auto* sweep = search->Object().GetComponent<PolygonCollider2D>();
    j["search"] = {{"number", search->number},
                   {"active", search->Object().ActiveInHierarchy()},
                   {"sweepEnabled", sweep && sweep->Enabled()},
                   {"sweepInvoked", search->IsInvoking("OnCollider")},
                   {"foundInvoked", search->IsInvoking("Found")}};
    // Delays in seconds of game time, to a tenth: a frame's lateness does not show.
    auto delay = [](double from, double to) -> nlohmann::json {
      if (from < 0 || to < 0) return nullptr;
      return std::round((to - from) * 10.0) / 10.0;
    };
    j["search"]["sweepDelay"] = delay(search->StartedAt, search->SweepEnabledAt);
    j["search"]["foundDelay"] = delay(search->TouchedAt, search->FoundAt);
    j["search"]["touched"] = search->TouchedAt >= 0;
    const auto& sweepDelay = j["search"]["sweepDelay"];
    j["search"]["sweepDelayWhole"] = sweepDelay.is_number() && (sweepDelay == 2.0 || sweepDelay == 3.0);
  }
  if (auto* chooser = engine.FindObjectOfType<DaySeasonWeatherSystem>(true))
  {
    int lightsOn = 0;
    for (ObjectHandle light : chooser->VehicleLights)
      if (SceneObject* object = light.Get(); object && object->ActiveSelf()) ++lightsOn;
    j["chooser"] = {{"CanShowAdTimeOfDay", chooser->CanShowAdTimeOfDay},
                    {"CanShowAdWeather", chooser->CanShowAdWeather},
                    {"lights", chooser->VehicleLights.size()},
                    {"lightsOn", lightsOn}};
  }
  if (SkySystem* sky = SkySystem::InstanceOrNull())
    j["sky"] = {{"timeOfDay", sky->TimeOfDay()},
                {"year", sky->Year()},
                {"day", sky->DayOfYear()},
                {"weather", sky->CurrentWeatherName()},
                {"season", std::string(sky->CurrentSeasonName())},
                {"automaticWeather", sky->AutomaticWeather()},
                {"automaticSeasons", sky->AutomaticSeasons()}};
  return j;
}

// The operations that take an argument, by name; the others are the controllers' named
// operations.
using Op = std::function<void(GamePlayUIController&, const std::string&)>;
const std::map<std::string, Op, std::less<>>& ArgumentOperations() {
  auto integer = [](const std::string& arg) { return int(ParseFiniteNumber(arg).value_or(0.0)); };
  static const std::map<std::string, Op, std::less<>> ops{
      {"BackFrom", [](GamePlayUIController& m, const std::string& a) { m.BackFrom(a); }},
      {"Gdpr", [](GamePlayUIController& m, const std::string& a) { m.Gdpr(a); }},
      {"OpenSettingSec", [](GamePlayUIController& m, const std::string& a) { m.OpenSettingSec(a); }},
      {"SelectLocation", [](GamePlayUIController& m, const std::string& a) { m.SelectLocation(a); }},
      {"SelectDestination", [](GamePlayUIController& m, const std::string& a) { m.SelectDestination(a); }},
      {"SetVehicleControl", [](GamePlayUIController& m, const std::string& a) { m.SetVehicleControl(a); }},
      {"NotEnoughCurrency", [](GamePlayUIController& m, const std::string& a) { m.NotEnoughCurrency(a); }},
      {"ChangeGraphics", [integer](GamePlayUIController& m, const std::string& a) { m.ChangeGraphics(integer(a)); }},
      {"ChangeShadows", [integer](GamePlayUIController& m, const std::string& a) { m.ChangeShadows(integer(a)); }},
      {"ChangeAntiAliasing",
       [integer](GamePlayUIController& m, const std::string& a) { m.ChangeAntiAliasing(integer(a)); }},
      {"ChangeCameraFar", [integer](GamePlayUIController& m, const std::string& a) { m.ChangeCameraFar(integer(a)); }},
      {"ChangeControlSide",
       [integer](GamePlayUIController& m, const std::string& a) { m.ChangeControlSide(integer(a)); }},
      {"TViewTrucks", [integer](GamePlayUIController& m, const std::string& a) { m.TViewTrucks(integer(a)); }},
      {"MasterVolume",
       [](GamePlayUIController& m, const std::string& a) { m.MasterVolume(float(ParseFiniteNumber(a).value_or(0))); }},
      {"MusicVolume",
       [](GamePlayUIController& m, const std::string& a) { m.MusicVolume(float(ParseFiniteNumber(a).value_or(0))); }},
      {"SfxVolume",
       [](GamePlayUIController& m, const std::string& a) { m.SfxVolume(float(ParseFiniteNumber(a).value_or(0))); }},
  };
  return ops;
}

CommandResult RunOperation(Engine& engine, const Args& args) {
  if (args.empty() || args.size() > 2) return CommandResult::Failure("usage: menu-op OPERATION [ARG]");
  const std::string& name = args[0];
  const std::string arg = args.size() == 2 ? args[1] : std::string();
  if (name == "ChangeDayNight" || name == "ChangeWeather" || name == "OpenClosePopUp") {
    auto* chooser = engine.FindObjectOfType<DaySeasonWeatherSystem>(true);
    if (!chooser) return CommandResult::Failure("menu-op: no time-of-day and weather chooser in this scene");
    if (name == "ChangeDayNight") chooser->ChangeDayNight(arg);
    if (name == "ChangeWeather") chooser->ChangeWeather(arg);
    if (name == "OpenClosePopUp") chooser->OpenClosePopUp(arg == "true");
    return CommandResult::Success();
  }
  auto* menu = engine.FindObjectOfType<GamePlayUIController>(true);
  if (!menu) return CommandResult::Failure("menu-op: no GamePlayUIController in this scene");
  const auto& ops = ArgumentOperations();
  if (auto op = ops.find(name); op != ops.end()) {
    if (args.size() != 2) return CommandResult::Failure("menu-op: " + name + " takes one argument");
    op->second(*menu, arg);
    return CommandResult::Success();
  }
  if (name == "CollectDailyReward" || name == "CoinsRewarded") {
    auto* reward = engine.FindObjectOfType<DailyRewardHandler>(true);
    if (!reward) return CommandResult::Failure("menu-op: no daily reward in this scene");
    reward->CallOperation(name);
    return CommandResult::Success();
  }
  if (args.size() == 1 && menu->CallOperation(name)) return CommandResult::Success();
  return CommandResult::Failure("menu-op: no operation \"" + name + "\" with " + std::to_string(args.size() - 1) +
                                " argument(s)");
}

}  // namespace

void RegisterMenuAutomation(AutomationDriver& driver) {
  driver.RegisterQuery("menu", [&driver](const Args&) { return MenuState(driver.GetEngine()); });
  driver.RegisterCommand("set-gold", "set-gold AMOUNT   write the player's gold into the save file (test set-up)",
                         [](const Args& args, std::ostream&) {
                           const auto amount = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
                           if (!amount) return CommandResult::Failure("usage: set-gold AMOUNT");
                           GameController::Instance()->SetTotalCash(std::int32_t(*amount));
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("menu-op", "menu-op OPERATION [ARG]   run one of the menu's operations",
                         [&driver](const Args& args, std::ostream&) { return RunOperation(driver.GetEngine(), args); });
}

}  // namespace dm
