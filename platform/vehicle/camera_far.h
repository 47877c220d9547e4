#pragma once
// The drive camera's far clipping distance from the preference "CameraFar": "300m", "400m",
// "500m", "600m" and "800m" give that many metres; any other value keeps the distance the
// scene gave the camera.
#include <string_view>

namespace dm {

float FarClipForCameraFar(std::string_view value, float sceneValue);

}  // namespace dm
