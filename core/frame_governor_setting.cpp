/*
 * Turns the stored choice, or the device's default, into the governor's enabled state. A new
 * choice is stored before it is applied, because applying reads it back.
 */
#include "core/frame_governor_setting.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/frame_governor.h"

namespace dm {

bool FrameGovernorWanted() {
  PreferenceStore& prefs = PreferenceStore::Current();
  if (!prefs.HasKey(kFrameGovernorKey)) return IsWeakDevice();
  // Any stored text other than "On" counts as off.
  return prefs.GetString(kFrameGovernorKey) == "On";
}

void SetFrameGovernorWanted(bool on) {
  PreferenceStore::Current().SetString(kFrameGovernorKey, on ? "On" : "Off");
  ApplyFrameGovernorSetting(Engine::Current());
}

void ApplyFrameGovernorSetting(Engine& engine) {
  Engine::UseScope use(engine);
  FrameGovernorSystem::Of(engine).SetEnabled(FrameGovernorWanted());
}

}  // namespace dm
