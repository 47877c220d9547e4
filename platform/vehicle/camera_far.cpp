/*
 * Matches the preference string exactly, case included, against a fixed table, so "300M" or an
 * empty string falls through to sceneValue.
 */
#include "platform/vehicle/camera_far.h"

#include <array>
#include <utility>

namespace dm {

float FarClipForCameraFar(std::string_view value, float sceneValue) {
  static constexpr std::array<std::pair<std::string_view, float>, 5> Known{{
      {"300m", 300.0f}, {"400m", 400.0f}, {"500m", 500.0f}, {"600m", 600.0f}, {"800m", 800.0f}}};
  for (const auto& [name, metres] : Known)
    if (value == name) return metres;
  return sceneValue;
}

}  // namespace dm
