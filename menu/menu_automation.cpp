/*
 * Gathers the menu's state into one JSON object for the automation driver, and offers a command
 * that changes the player's gold. The query builds its object afresh at each call: static
 * cross-scene, quality and control values come first, then a section for each scene object or
 * system that can be found. A section whose source is absent is left out, so a reader must expect
 * its key to be missing. Both entries are tied to the driver by the registration function at the
 * end, and the engine is fetched when the query runs, not when it is registered.
 */
#include "menu/menu_automation.h"

#include <cmath>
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

// An absent string becomes JSON null, so its key stays in the output and "not set" can be told
// from an empty text.
nlohmann::json Optional(const std::optional<std::string>& value) { return value ? nlohmann::json(*value) : nlohmann::json(); }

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
  j["controllerMode"] = MobileControllerModeName(CurrentMobileControllerMode());
  if (AudioSystem* audio = AudioSystem::Of(engine)) {
    // Starting at 0 gives each level a defined value to print, whatever GetFloat does with its
    // argument.
    float master = 0, music = 0, sfx = 0;
    audio->Mixer().GetFloat("MasterEx", master);
    audio->Mixer().GetFloat("MusicEx", music);
    audio->Mixer().GetFloat("SfxEx", sfx);
    j["mixer"] = {{"MasterEx", master}, {"MusicEx", music}, {"SfxEx", sfx}};
  }
  if (auto* m = engine.FindObjectOfType<GamePlayUIController>(true)) {
    // The sign is tested before the cast, as -1 turned into a size_t would be a huge index. An
    // empty handle counts as not shown. The flag is the truck's own, so a truck can be listed here
    // while a parent of it is switched off.
    auto shown = [&](std::int32_t i) {
      return i >= 0 && std::size_t(i) < m->Trucks.size() && m->Trucks[std::size_t(i)].Get() &&
             m->Trucks[std::size_t(i)].Get()->ActiveSelf();
    };
    // Made an array at once, so that no truck showing prints as [] and not as null.
    nlohmann::json trucksShown = nlohmann::json::array();
    for (std::int32_t i = 0; i < std::int32_t(m->Trucks.size()); ++i)
      if (shown(i)) trucksShown.push_back(i);
    const Camera* mainCamera = m->MainCamera.Get();
    const Camera* garageCamera = m->TruckSelectionCamera.Get();
    // A missing camera reads as false, the same as a disabled one, while a missing loading slider
    // reads as -1.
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
    // The two IsInvoking names must match JobSearch's methods letter for letter. They are plain
    // strings, so the compiler does not notice when a method is renamed.
    j["search"] = {{"number", search->number},
                   {"active", search->Object().ActiveInHierarchy()},
                   {"sweepEnabled", sweep && sweep->Enabled()},
                   {"sweepInvoked", search->IsInvoking("OnCollider")},
                   {"foundInvoked", search->IsInvoking("Found")}};
    // Delays in seconds of game time, to a tenth: a frame's lateness does not show.
    auto delay = [](double from, double to) -> nlohmann::json {
      // A negative time means the event has not happened, so the delay is null; without this test,
      // 5 to -1 would print as -6. For real times, 12.00 to 14.04 gives 2.04, which rounds to 2.0.
      if (from < 0 || to < 0) return nullptr;
      return std::round((to - from) * 10.0) / 10.0;
    };
    j["search"]["sweepDelay"] = delay(search->StartedAt, search->SweepEnabledAt);
    j["search"]["foundDelay"] = delay(search->TouchedAt, search->FoundAt);
    j["search"]["touched"] = search->TouchedAt >= 0;
    // The reference stays good while the next line adds a key, because nlohmann::json keeps object
    // members in a std::map by default. Comparing with == works since the delay is already
    // rounded: 2.04 was stored as exactly 2.0 and passes, 2.5 does not, and null fails is_number
    // first.
    const auto& sweepDelay = j["search"]["sweepDelay"];
    j["search"]["sweepDelayWhole"] = sweepDelay.is_number() && (sweepDelay == 2.0 || sweepDelay == 3.0);
  }
  if (auto* chooser = engine.FindObjectOfType<DaySeasonWeatherSystem>(true))
  {
    int lightsOn = 0;
    // Empty handles are skipped here but still counted in "lights", so the two figures can differ
    // even with all the lights on.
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

}  // namespace

void RegisterMenuAutomation(AutomationDriver& driver) {
  driver.RegisterQuery("menu", [&driver](const Args&) { return MenuState(driver.GetEngine()); });
  driver.RegisterCommand("set-gold", "set-gold AMOUNT   write the player's gold into the save file (test set-up)",
                         [](const Args& args, std::ostream&) {
                           // A wrong number of arguments and an unreadable number both end as
                           // nullopt and share the usage message. The later cast drops the
                           // fraction, so 99.9 becomes 99.
                           const auto amount = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
                           if (!amount) return CommandResult::Failure("usage: set-gold AMOUNT");
                           GameController::Instance()->ChangeTotalCash(std::int32_t(*amount), "test set-up");
                           return CommandResult::Success();
                         });
}

}  // namespace dm
