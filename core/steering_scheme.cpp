/*
 * Turns a scheme's name into an on-screen control mode, matching it exactly, case included.
 */
#include "core/steering_scheme.h"


#include "platform/prefs/preference_store.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {

bool ApplySteeringScheme(std::string_view scheme) {
  if (scheme == "Arrows") SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
  else if (scheme == "Steering") SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  else if (scheme == "Tilt") SetMobileControllerMode(MobileControllerMode::Tilt);
  else return false;
  return true;
}

bool ChooseSteeringScheme(std::string_view scheme) {
  // An unknown name returns here, before the store, so this function writes only names that have a
  // mode.
  if (!ApplySteeringScheme(scheme)) return false;
  PreferenceStore::Current().SetString("SteeringControl", scheme);
  return true;
}

}  // namespace dm
