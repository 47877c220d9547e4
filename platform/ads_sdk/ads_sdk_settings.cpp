/*
 * Holds the SDK's settings for the whole process. The first read starts from the defaults and
 * applies environment variables, unless settings were stored before that; later stores replace the
 * whole set. Environment text passes through Set, so its range checks apply there too. A mutex
 * guards the set, and an atomic mirrors the lockstep flag for reads without the lock.
 */
#include "platform/ads_sdk/ads_sdk_settings.h"

#include <cstdlib>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/parse_number.h"

namespace dm {
namespace {

std::mutex gMutex;
std::optional<AdsSdkSettings> gSettings;  // from the environment on first use
std::atomic<int> gLockstep{-1};           // -1: not read yet

}  // namespace

// A refused value leaves the settings as they were, and error may be null. A fill-rate of 2 gives:
// fill-rate: needs a number from 0 to 1, not "2".
bool AdsSdkSettings::Set(std::string_view name, std::string_view value, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::string(name) + ": " + why + ", not \"" + std::string(value) + "\"";
    return false;
  };
  if (name == "click-url") {
    ClickThroughUrl = std::string(value);
    return true;
  }
  // Compared as text, so "1.0" or "true" is refused.
  if (name == "lockstep") {
    if (value != "0" && value != "1") return fail("needs 0 or 1");
    Lockstep = value == "1";
    return true;
  }
  // Text that is no finite number gives nullopt, which each branch tests before dereferencing.
  const std::optional<double> number = ParseFiniteNumber(value);
  if (name == "fill-rate") {
    if (!number || *number < 0.0 || *number > 1.0) return fail("needs a number from 0 to 1");
    FillRate = *number;
  } else if (name == "load-latency") {
    if (!number || *number < 0.0 || *number > 3600.0) return fail("needs seconds from 0 to 3600");
    LoadLatencySeconds = *number;
  } else if (name == "video-seconds") {
    if (!number || *number <= 0.0 || *number > 600.0) return fail("needs seconds above 0 and up to 600");
    VideoSeconds = *number;
  } else {
    if (error) *error = "no advert setting \"" + std::string(name) +
                        "\" (fill-rate, load-latency, video-seconds, lockstep, click-url)";
    return false;
  }
  return true;
}

AdsSdkSettings AdsSdkSettings::FromEnvironment(AdsSdkSettings base) {
  static constexpr std::pair<const char*, const char*> kVariables[] = {
      {"DM_ADS_FILL_RATE", "fill-rate"},
      {"DM_ADS_LOAD_LATENCY", "load-latency"},
      {"DM_ADS_VIDEO_SECONDS", "video-seconds"},
      {"DM_ADS_LOCKSTEP", "lockstep"},
  };
  for (const auto& [variable, name] : kVariables) {
    const char* value = std::getenv(variable);
    // An unset variable keeps the base value, as does a refused one after its warning.
    if (!value) continue;
    std::string error;
    if (!base.Set(name, value, &error)) Log::Warning("ads", std::string(variable) + " ignored: " + error);
  }
  return base;
}

AdsSdkSettings AdsSdkSettings::FromEnvironment() { return FromEnvironment(AdsSdkSettings()); }

AdsSdkSettings GetAdsSdkSettings() {
  std::lock_guard lock(gMutex);
  // FromEnvironment does not take gMutex, so calling it under the lock cannot deadlock.
  if (!gSettings) {
    gSettings = AdsSdkSettings::FromEnvironment();
    gLockstep = gSettings->Lockstep ? 1 : 0;
  }
  return *gSettings;
}

bool AdsSdkLockstep() {
  const int known = gLockstep.load();
  // Until the settings are first read or stored, this takes the locked path, which also fills the
  // mirror.
  return known < 0 ? GetAdsSdkSettings().Lockstep : known == 1;
}

void SetAdsSdkSettings(AdsSdkSettings settings) {
  std::lock_guard lock(gMutex);
  gLockstep = settings.Lockstep ? 1 : 0;
  gSettings = std::move(settings);
}

}  // namespace dm
