#pragma once
// The player's choice of the frame-time governor ("AUTO QUALITY" in the settings' display
// section), kept in the preference "FrameGovernor" as "On" or "Off". With no choice made it
// is on on weak devices and off elsewhere.
namespace dm {

class Engine;

inline constexpr const char* kFrameGovernorKey = "FrameGovernor";

bool FrameGovernorWanted();
// Stores the choice and applies it to the engine in use.
void SetFrameGovernorWanted(bool on);
// Applies the stored choice (or the device's default) to the engine's governor.
void ApplyFrameGovernorSetting(Engine& engine);

}  // namespace dm
