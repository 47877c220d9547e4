/*
 * Fills the shared SceneTypes registry with the menu's components, tying the strings that scene
 * files and commands use to C++ members. References, plain values, enums and callable operations
 * are described separately, so a loader can set a component up and a button can reach a method by
 * name. RegisterMenuSceneTypes is the way in: it has the platform types registered, then describes
 * the menu's own types one time per process. The strings are a contract with the data: a C++
 * member can be renamed freely, but changing its string breaks the files that use it.
 */
#include "menu/menu_scene_types.h"

#include <mutex>

#include "environment/day_season_weather_system.h"
#include "environment/weather_report.h"
#include "menu/daily_reward_handler.h"
#include "menu/game_play_ui_controller.h"
#include "menu/job_detail.h"
#include "menu/job_search.h"
#include "menu/menu_generators.h"
#include "menu/sweep_motion.h"
#include "menu/turntable.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/scene_types.h"
#include "platform/tween/ease.h"
#include "ui/ui_transition.h"

namespace dm {
namespace {

using Menu = GamePlayUIController;

// Ref is used for handles to scene objects and components, Field for values stored in the
// controller itself. What is absent matters too: the truck figure lists (TruckWeight, TruckSpeed
// and so on) and the mixer groups are not described here, because TakeSceneFigures fills them from
// the catalog and the audio system. The volume operations come in pairs. OnMasterVolumeSlider
// turns the slider's bottom stop into silence first, so -50 reaches MasterVolume as -80, while
// calling MasterVolume directly skips that step. A slider should therefore be bound to the On...
// form.
void DescribeMenu(SceneTypes& types) {
  // The lists need not be equally long in the scene file. TakeSceneFigures resizes
  // TruckUnlockedCashPrice and TrucksUnlockedOrNot to the length of Trucks: with five trucks and
  // the prices 0, 100, 250, the list becomes 0, 100, 250, 250, 250. Missing unlock flags become
  // false, and the first truck is unlocked whatever the file says. Prices or flags beyond the last
  // truck are cut off.
  types.Define<Menu>("GamePlayUIController")
      .Ref("LoadingPanel", &Menu::LoadingPanel)
      .Ref("MainScreenPanel", &Menu::MainScreenPanel)
      .Ref("SettingsPanel", &Menu::SettingsPanel)
      .Ref("DailyRewardPanel", &Menu::DailyRewardPanel)
      .Ref("DailyRewardObj", &Menu::DailyRewardObj)
      .Ref("FeedbackPanel", &Menu::FeedbackPanel)
      .Ref("SearchingJobPanel", &Menu::SearchingJobPanel)
      .Ref("JobSearchObj", &Menu::JobSearchObj)
      .Ref("LocationPanel", &Menu::LocationPanel)
      .Ref("DestinationPanel", &Menu::DestinationPanel)
      .Ref("LocationSelectedBtn", &Menu::LocationSelectedBtn)
      .Ref("DestinationSelectedBtn", &Menu::DestinationSelectedBtn)
      .Ref("VehiclesHolder", &Menu::VehiclesHolder)
      .Ref("NotEnoughCurrenyObj", &Menu::NotEnoughCurrenyObj)
      .Ref("NotEnoughCurrencyText", &Menu::NotEnoughCurrencyText)
      .Ref("LoadingSlider", &Menu::LoadingSlider)
      .Ref("GraphicsStateText", &Menu::GraphicsStateText)
      .Ref("GraphicsBg", &Menu::GraphicsBg)
      .Field("CurrentGraphics", &Menu::CurrentGraphics)
      .Ref("ShadowsStateText", &Menu::ShadowsStateText)
      .Ref("ShadowsBg", &Menu::ShadowsBg)
      .Field("CurrentShadows", &Menu::CurrentShadows)
      .Ref("AntiAliasingStateText", &Menu::AntiAliasingStateText)
      .Ref("AntiAliasingBg", &Menu::AntiAliasingBg)
      .Field("CurrentAntiAliasing", &Menu::CurrentAntiAliasing)
      .Ref("CameraFarText", &Menu::CameraFarText)
      .Ref("CameraFarBg", &Menu::CameraFarBg)
      .Field("CurrentCameraFar", &Menu::CurrentCameraFar)
      .Ref("ControlSideText", &Menu::ControlSideText)
      .Ref("ControlSideBg", &Menu::ControlSideBg)
      .Field("CurrentControlSide", &Menu::CurrentControlSide)
      .Ref("MainCamera", &Menu::MainCamera)
      .Ref("TruckSelectionCamera", &Menu::TruckSelectionCamera)
      .Ref("TruckUpgradePanel", &Menu::TruckUpgradePanel)
      .Ref("SelectTruckObj", &Menu::SelectTruckObj)
      .Ref("SelectedTruckObj", &Menu::SelectedTruckObj)
      .Ref("BuyWithCashObj", &Menu::BuyWithCashObj)
      .Ref("CurrentTruckNmbrText", &Menu::CurrentTruckNmbrText)
      .Field("TruckShowing", &Menu::TruckShowing)
      .Field("StartingLocation", &Menu::StartingLocation)
      .Field("DestinationLocation", &Menu::DestinationLocation)
      .Ref("RewardedOrNotPanel", &Menu::RewardedOrNotPanel)
      .Ref("RewardedOrNotPanelTitleText", &Menu::RewardedOrNotPanelTitleText)
      .Ref("RewardedOrNotPanelDesText", &Menu::RewardedOrNotPanelDesText)
      .Field("hiddentap", &Menu::hiddentap)
      .Ref("StartingLocationBtns", &Menu::StartingLocationBtns)
      .Ref("DestinationLocationBtns", &Menu::DestinationLocationBtns)
      .Ref("StartingLocationHighlighting", &Menu::StartingLocationHighlighting)
      .Ref("DestinationLocationHighlighting", &Menu::DestinationLocationHighlighting)
      .Ref("TotalCashText", &Menu::TotalCashText)
      .Ref("DisplaySec", &Menu::DisplaySec)
      .Ref("ControlSec", &Menu::ControlSec)
      .Ref("SoundSec", &Menu::SoundSec)
      .Ref("PrivacySec", &Menu::PrivacySec)
      .Ref("AboutUsSec", &Menu::AboutUsSec)
      .Ref("ResetSec", &Menu::ResetSec)
      .Ref("DisplaySecBtn", &Menu::DisplaySecBtn)
      .Ref("ControlSecBtn", &Menu::ControlSecBtn)
      .Ref("SoundSecBtn", &Menu::SoundSecBtn)
      .Ref("PrivacySecBtn", &Menu::PrivacySecBtn)
      .Ref("AboutUsSecBtn", &Menu::AboutUsSecBtn)
      .Ref("ResetSecBtn", &Menu::ResetSecBtn)
      .Ref("ArrowsBtn", &Menu::ArrowsBtn)
      .Ref("SteeringBtn", &Menu::SteeringBtn)
      .Ref("TiltBtn", &Menu::TiltBtn)
      .Ref("ArrowsSidesHolder", &Menu::ArrowsSidesHolder)
      .Ref("SteeringSidesHolder", &Menu::SteeringSidesHolder)
      .Ref("TiltSidesHolder", &Menu::TiltSidesHolder)
      .Ref("MasterVolumeSlider", &Menu::MasterVolumeSlider)
      .Ref("MusicVolumeSlider", &Menu::MusicVolumeSlider)
      .Ref("SfxVolumeSlider", &Menu::SfxVolumeSlider)
      .Ref("ControlsTransparencySlider", &Menu::ControlsTransparencySlider)
      .Ref("Trucks", &Menu::Trucks)
      .Field("TrucksUnlockedOrNot", &Menu::TrucksUnlockedOrNot)
      .Field("TruckUnlockedCashPrice", &Menu::TruckUnlockedCashPrice)
      .Ref("TruckWeightSlider", &Menu::TruckWeightSlider)
      .Ref("TruckSpeedSlider", &Menu::TruckSpeedSlider)
      .Ref("TruckTorqueSlider", &Menu::TruckTorqueSlider)
      .Ref("TruckRpmSlider", &Menu::TruckRpmSlider)
      .Ref("TruckFuelCapacitySlider", &Menu::TruckFuelCapacitySlider)
      .Ref("TruckWeightText", &Menu::TruckWeightText)
      .Ref("TruckSpeedText", &Menu::TruckSpeedText)
      .Ref("TruckTorqueText", &Menu::TruckTorqueText)
      .Ref("TruckRpmText", &Menu::TruckRpmText)
      .Ref("TruckFuelCapacityText", &Menu::TruckFuelCapacityText)
      .Operation("UpdateCash", &Menu::UpdateCash)
      .Operation("OnSettingsClick", &Menu::OnSettingsClick)
      .Operation("OnFeedbackClick", &Menu::OnFeedbackClick)
      .Operation("GiveFeedback", &Menu::GiveFeedback)
      .Operation("OnMoreGamesClick", &Menu::OnMoreGamesClick)
      .Operation("OpenPrivacy", &Menu::OpenPrivacy)
      .Operation("OpenGenericShare", &Menu::OpenGenericShare)
      .Operation("OpenMail", &Menu::OpenMail)
      .Operation("OnGarageClick", &Menu::OnGarageClick)
      .Operation("OnNextClick", &Menu::OnNextClick)
      .Operation("OpenDailyRewards", &Menu::OpenDailyRewards)
      .Operation("BackFrom", &Menu::BackFrom)
      .Operation("BackToMain", &Menu::BackToMain)
      .Operation("QuitGame", &Menu::QuitGame)
      .Operation("Gdpr", &Menu::Gdpr)
      .Operation("FreeCash", &Menu::FreeCash)
      .Operation("HiddenGold", &Menu::HiddenGold)
      .Operation("OpenSettingSec", &Menu::OpenSettingSec)
      .Operation("ChangeGraphics", &Menu::ChangeGraphics)
      .Operation("SetGraphicsProfile", &Menu::SetGraphicsProfile)
      .Operation("ChangeShadows", &Menu::ChangeShadows)
      .Operation("ChangeAntiAliasing", &Menu::ChangeAntiAliasing)
      .Operation("ChangeCameraFar", &Menu::ChangeCameraFar)
      .Operation("MasterVolume", &Menu::MasterVolume)
      .Operation("MusicVolume", &Menu::MusicVolume)
      .Operation("SfxVolume", &Menu::SfxVolume)
      .Operation("SetSettings", &Menu::SetSettings)
      .Operation("ResetSettings", &Menu::ResetSettings)
      .Operation("ChangeControlSide", &Menu::ChangeControlSide)
      .Operation("SetControlSides", &Menu::SetControlSides)
      .Operation("SetVehicleControl", &Menu::SetVehicleControl)
      .Operation("TruckProperties", &Menu::TruckProperties)
      .Operation("TViewTrucks", &Menu::TViewTrucks)
      .Operation("TSelectThisTruck", &Menu::TSelectThisTruck)
      .Operation("TPurchaseThisTruckWithCash", &Menu::TPurchaseThisTruckWithCash)
      .Operation("NotEnoughCurrency", &Menu::NotEnoughCurrency)
      .Operation("SelectLocation", &Menu::SelectLocation)
      .Operation("LocationSelected", &Menu::LocationSelected)
      .Operation("SelectDestination", &Menu::SelectDestination)
      .Operation("DestinationSelected", &Menu::DestinationSelected)
      .Operation("LetsPlay", &Menu::LetsPlay)
      .Operation("OnLevelSelected", &Menu::OnLevelSelected)
      .Operation("BackFromSearch", &Menu::BackFromSearch)
      .Operation("OnMasterVolumeSlider", &Menu::OnMasterVolumeSlider)
      .Operation("OnMusicVolumeSlider", &Menu::OnMusicVolumeSlider)
      .Operation("OnSfxVolumeSlider", &Menu::OnSfxVolumeSlider)
      .Operation("SetControlsTransparency", &Menu::SetControlsTransparency);
}

// The panels' slides and the search's sweep trigger.
void DescribeEffects(SceneTypes& types) {
  // Names are collected in enum order, so the name at position i belongs to the value Ease(i).
  // That holds as long as the values run from 0 to EaseCount - 1 without gaps. A new ease counted
  // by EaseCount joins the list by itself, provided EaseName knows it.
  std::vector<std::string> eases;
  for (int i = 0; i < EaseCount; ++i) eases.emplace_back(EaseName(Ease(i)));
  // Both effects take the same list, so it is passed as it is and not moved: moving it into the
  // first Enum call could leave the second without names.
  types.Define<UITransition>("UITransition")
      .Field("IsSpecial", &UITransition::IsSpecial)
      .Field("OutPosition", &UITransition::OutPosition)
      .Enum("InTransitionEffect", &UITransition::InTransitionEffect, eases)
      .Enum("OutTransitionEffect", &UITransition::OutTransitionEffect, eases)
      .Field("TransitionTime", &UITransition::TransitionTime);
  // The collider is described through Property, with a getter and a setter, instead of a pointer
  // to a member, so loading goes through SetIsTrigger and SetPoints just as code would. The points
  // arrive by value and are moved on, which spares a second copy of the outline.
  types.Define<PolygonCollider2D>("PolygonCollider2D")
      .Property<bool>("IsTrigger", [](const PolygonCollider2D& c) { return c.IsTrigger(); },
                      [](PolygonCollider2D& c, bool v) { c.SetIsTrigger(v); })
      .Property<std::vector<glm::vec2>>("Points", [](const PolygonCollider2D& c) { return c.Points(); },
                                        [](PolygonCollider2D& c, std::vector<glm::vec2> v) { c.SetPoints(std::move(v)); });
}

}  // namespace

// Can be called repeatedly and from several threads. RegisterPlatformSceneTypes sits outside the
// guard and runs on every call, so it has to bear repetition, while the menu's own types are
// defined inside call_once. RegisterMenuScene calls this before it registers the scene file, so
// the names in that file are known by the time it can be loaded.
void RegisterMenuSceneTypes() {
  RegisterPlatformSceneTypes();
  static std::once_flag once;
  // A second thread arriving here waits until the first has finished, so no caller returns with
  // half the types defined. If the block throws, the flag stays unset and the next call runs the
  // block again from its start, over whatever was already defined.
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    DescribeMenu(types);
    // The RewardedOrNot references have the same names as the menu controller's, but they are
    // separate handles. Setting them on one component leaves the other's empty, so a scene file
    // has to give them to both.
    types.Define<DailyRewardHandler>("DailyRewardHandler")
        .Ref("gamePlayUIController", &DailyRewardHandler::gamePlayUIController)
        .Ref("DailyRewardPanel", &DailyRewardHandler::DailyRewardPanel)
        .Ref("RewardedOrNotPanel", &DailyRewardHandler::RewardedOrNotPanel)
        .Ref("RewardedOrNotPanelTitleText", &DailyRewardHandler::RewardedOrNotPanelTitleText)
        .Ref("RewardedOrNotPanelDesText", &DailyRewardHandler::RewardedOrNotPanelDesText)
        .Field("StartCounting", &DailyRewardHandler::StartCounting)
        .Field("CurrentDay", &DailyRewardHandler::CurrentDay)
        .Ref("Days", &DailyRewardHandler::Days)
        .Field("CashRewardAmount", &DailyRewardHandler::CashRewardAmount)
        .Operation("CollectDailyReward", &DailyRewardHandler::CollectDailyReward)
        .Operation("CoinsRewarded", &DailyRewardHandler::CoinsRewarded);
    types.Define<JobSearch>("JobSearch")
        .Ref("JobTaken", &JobSearch::JobTaken)
        .Ref("Countries", &JobSearch::Countries)
        .Field("number", &JobSearch::number)
        .Operation("OnCollider", &JobSearch::OnCollider)
        .Operation("Found", &JobSearch::Found);
    // The list of names is made by a lambda that is called on the spot, which keeps the loop
    // beside the one field that uses it.
    types.Define<JobDetail>("JobDetail")
        .Enum("cargoItems", &JobDetail::cargoItems,
              [] {
                // A name's position must equal its enum value, hence the loop from 0 to
                // CargoItemsCount - 1 through CargoItemsName. Sorting or filtering this list would
                // attach the wrong names to the values.
                std::vector<std::string> names;
                for (int i = 0; i < CargoItemsCount; ++i) names.emplace_back(CargoItemsName(static_cast<CargoItems>(i)));
                return names;
              }())
        .Field("JobReward", &JobDetail::JobReward);
    types.Define<DaySeasonWeatherSystem>("DaySeasonWeatherSystem")
        .Ref("ChangingTimeOfDayPanel", &DaySeasonWeatherSystem::ChangingTimeOfDayPanel)
        .Ref("ChangingWeatherPanel", &DaySeasonWeatherSystem::ChangingWeatherPanel)
        .Ref("TimeOfDayAndWeatherPopUp", &DaySeasonWeatherSystem::TimeOfDayAndWeatherPopUp)
        .Field("CanShowAdTimeOfDay", &DaySeasonWeatherSystem::CanShowAdTimeOfDay)
        .Field("CanShowAdWeather", &DaySeasonWeatherSystem::CanShowAdWeather)
        .Ref("VehicleLights", &DaySeasonWeatherSystem::VehicleLights)
        .Ref("TimeOfDayBtns", &DaySeasonWeatherSystem::TimeOfDayBtns)
        .Ref("WeatherBtns", &DaySeasonWeatherSystem::WeatherBtns)
        .Ref("SkyCamera", &DaySeasonWeatherSystem::SkyCamera)
        .Operation("ChangeDayNight", &DaySeasonWeatherSystem::ChangeDayNight)
        .Operation("ChangeWeather", &DaySeasonWeatherSystem::ChangeWeather)
        .Operation("OpenClosePopUp", &DaySeasonWeatherSystem::OpenClosePopUp)
        .Operation("PlayBtnSfx", &DaySeasonWeatherSystem::PlayBtnSfx)
        .Operation("SetUp", &DaySeasonWeatherSystem::SetUp);
    // These two helpers get the same registry and run inside the guard, so their types are defined
    // once along with the rest.
    DefineWeatherReportType(types);
    DescribeEffects(types);
    // Generators do not go through the registry passed around here. The call sits inside the guard
    // so that they are registered together with the types and not again on later calls.
    RegisterMenuGenerators();
    types.Define<Turntable>("Turntable").Field("DegreesPerSecond", &Turntable::DegreesPerSecond);
    types.Define<SweepMotion>("SweepMotion")
        .Field("Width", &SweepMotion::Width)
        .Field("SecondsPerPass", &SweepMotion::SecondsPerPass);
  });
}

}  // namespace dm
