#pragma once
// The display section's "AUTO QUALITY" row: a switch for the frame-time governor.
namespace dm {

class SceneObject;

// Lays the row into `section` at `y` (from its top), showing the stored choice.
void FrameGovernorRow(SceneObject* section, float y);

}  // namespace dm
