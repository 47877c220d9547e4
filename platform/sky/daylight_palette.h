#pragma once
// The colours of a clear sky by the sun's height: deep blue night, violet-pink dawn or orange
// dusk around the horizon while the sun is low, a warm sun through the golden hours and a
// white one by day. Weather is laid over these (see sky_environment.h).
#include <glm/glm.hpp>

namespace dm {

struct Daylight {
  glm::vec3 Zenith{0.0f};
  glm::vec3 Horizon{0.0f};
  glm::vec3 Ambient{0.0f};    // light from the open sky onto surfaces
  glm::vec3 SunColor{0.0f};
  float SunIntensity = 0.0f;  // 0 once the sun is below the horizon
};

// morning: 1 picks the dawn palette, 0 the dusk one; values between blend them (around noon,
// where a low winter sun at a high latitude would otherwise jump from one to the other).
Daylight DaylightAt(float sunElevationDegrees, float morning);

}  // namespace dm
