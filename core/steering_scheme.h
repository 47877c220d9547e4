#pragma once
// The player's steering scheme ("SteeringControl": "Arrows", "Steering" or "Tilt") and the
// on-screen steering mode it stands for. The settings, the drive's pause menu and the
// on-screen controls' layout all go through here, so a name means the same mode everywhere.
#include <string_view>

namespace dm {

// Makes `scheme` the run's steering mode; false (nothing changed) for an unknown name.
bool ApplySteeringScheme(std::string_view scheme);
// The same, and stored as the player's choice.
bool ChooseSteeringScheme(std::string_view scheme);

}  // namespace dm
