#pragma once
// The display section's "AUTO QUALITY" row: a switch for the frame-time governor, which lowers
// the picture's detail while frames run slow (platform/render/frame_governor.h).
namespace dm {

class SceneObject;

// Lays the row into `section` at `y` (from its top), showing the stored choice.
void FrameGovernorRow(SceneObject* section, float y);

}  // namespace dm
