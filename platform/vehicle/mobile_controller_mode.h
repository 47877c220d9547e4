#pragma once
// How the player steers on a touch screen. The mode is one setting for the whole run of the
// app, across scenes: the menu sets it from the stored choice, the pause menu and the tutorial
// change it, and every truck steers by the mode current at the moment. Keyboard and game
// controller work in every mode. It belongs to the run's engine (the one in use): each engine
// starts at TouchScreenButtons.
namespace dm {

enum class MobileControllerMode {
  TouchScreenButtons,  // a left and a right arrow button
  SteeringWheel,       // an on-screen wheel, dragged round and springing back
  Tilt,                // the device's tilt, read from the accelerometer
};

MobileControllerMode CurrentMobileControllerMode();
void SetMobileControllerMode(MobileControllerMode mode);
// The enumerator's own name ("TouchScreenButtons", "SteeringWheel", "Tilt"), as reports print it.
const char* MobileControllerModeName(MobileControllerMode mode);

}  // namespace dm
