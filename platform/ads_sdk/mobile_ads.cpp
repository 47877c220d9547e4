/*
 * Forwards start-up to the core of the SDK runtime, which Ensure supplies, handing over the
 * completion callback.
 */
#include "platform/ads_sdk/mobile_ads.h"

#include "platform/ads_sdk/ads_sdk_core.h"
#include "platform/ads_sdk/ads_sdk_runtime.h"

namespace dm {

void MobileAds::Initialize(std::function<void(const InitializationStatus& status)> onComplete) {
  AdsSdkRuntime::Ensure().Core().Initialize(std::move(onComplete));
}

}  // namespace dm
