/*
 * Reads the preference afresh on each call, so a stored 1.4 comes back as 1.
 */
#include "core/control_transparency.h"

#include <algorithm>

#include "platform/prefs/preference_store.h"

namespace dm {

float StoredControlTransparency() {
  PreferenceStore& prefs = PreferenceStore::Current();
  return prefs.HasKey("Transparency") ? std::clamp(prefs.GetFloat("Transparency"), 0.0f, 1.0f) : 1.0f;
}

}  // namespace dm
