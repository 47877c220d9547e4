#pragma once
// Automation for the local advertising SDK.
//   print ad-requests          every load request: adUnitId, extras, birthday,
//                              tagForChildDirectedTreatment, requestedAt, answeredAt, state
//   print ad-video             whether a video is loaded or showing, and the time left
//   print ad-events            the events the SDK raised since the last ask (consumes them),
//                              each with the thread it was raised on
//   ad-watch [TIMEOUT]         runs frames until the video on screen has played to its end
//   ad-close                   closes the video on screen with its close button
//   ad-set NAME VALUE          fill-rate, load-latency, video-seconds, lockstep, click-url
namespace dm {

class AutomationDriver;

void RegisterAdsSdkAutomation(AutomationDriver& driver);

}  // namespace dm
