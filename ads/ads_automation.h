#pragma once
// Automation for the adverts and the outreach links; registers the SDK's and the bridge's
// commands too (platform/ads_sdk/ads_sdk_automation.h, platform/bridge/bridge_automation.h).
//   print ads-manager          IsMoveOn, RewardedVideoId, RewardedAdFor, running attempts
//   print outreach             the share manager's links and texts
//   ad-ask PURPOSE             what an asking screen does: set the purpose, ask for a video
//   interstitial               the interstitial step
//   outreach feedback|more-games|privacy|share|feedback-mail|job-items-mail
namespace dm {

class AutomationDriver;

void RegisterAdsAutomation(AutomationDriver& driver);

}  // namespace dm
