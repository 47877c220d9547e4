/*
 * Finds sky and sun colours for a sun elevation by interpolating between rows of two fixed tables,
 * one for dawn and one for dusk. DaylightAt samples a single table at either end of the morning
 * scale and blends samples of both in between. Both steps go through Mix, and nothing is kept
 * between calls.
 */
#include "platform/sky/daylight_palette.h"

#include <algorithm>
#include <array>

namespace dm {
namespace {

// Rows must stand in rising order of Elevation, as Sample searches forward and takes the first and
// last as its limits.
struct Key {
  float Elevation;  // degrees
  glm::vec3 Zenith, Horizon, Ambient, SunColor;
  // Climbs from 0 at -4° to 0.35 at 0°, so a sun at -2° already has 0.175.
  float SunIntensity;
};

// Below -18° it is full night; above 40° the day no longer changes. The two tables differ only
// while the sun is low.
constexpr std::array<Key, 8> Dawn = {{
    {-18.0f, {0.008f, 0.011f, 0.035f}, {0.020f, 0.028f, 0.065f}, {0.022f, 0.028f, 0.058f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    {-10.0f, {0.025f, 0.035f, 0.100f}, {0.090f, 0.085f, 0.180f}, {0.050f, 0.055f, 0.100f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    {-4.0f, {0.090f, 0.130f, 0.300f}, {0.600f, 0.400f, 0.450f}, {0.160f, 0.150f, 0.200f}, {0.9f, 0.35f, 0.30f}, 0.0f},
    {0.0f, {0.180f, 0.290f, 0.560f}, {0.980f, 0.620f, 0.520f}, {0.320f, 0.290f, 0.320f}, {1.0f, 0.50f, 0.34f}, 0.35f},
    {4.0f, {0.240f, 0.410f, 0.730f}, {0.990f, 0.760f, 0.640f}, {0.410f, 0.395f, 0.425f}, {1.0f, 0.66f, 0.46f}, 0.65f},
    {12.0f, {0.240f, 0.450f, 0.800f}, {0.800f, 0.820f, 0.880f}, {0.410f, 0.430f, 0.490f}, {1.0f, 0.84f, 0.68f}, 0.88f},
    {25.0f, {0.220f, 0.440f, 0.820f}, {0.700f, 0.810f, 0.940f}, {0.430f, 0.470f, 0.540f}, {1.0f, 0.93f, 0.84f}, 0.97f},
    {40.0f, {0.200f, 0.420f, 0.820f}, {0.680f, 0.800f, 0.950f}, {0.440f, 0.480f, 0.550f}, {1.0f, 0.96f, 0.90f}, 1.0f},
}};

// Each row shares its elevation and intensity with its counterpart in Dawn, so blending the tables
// shifts colours but not the sun's strength.
constexpr std::array<Key, 8> Dusk = {{
    {-18.0f, {0.008f, 0.011f, 0.035f}, {0.020f, 0.028f, 0.065f}, {0.022f, 0.028f, 0.058f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    {-10.0f, {0.028f, 0.032f, 0.095f}, {0.110f, 0.075f, 0.140f}, {0.050f, 0.050f, 0.090f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    {-4.0f, {0.100f, 0.120f, 0.270f}, {0.640f, 0.330f, 0.240f}, {0.160f, 0.130f, 0.150f}, {1.0f, 0.30f, 0.12f}, 0.0f},
    {0.0f, {0.200f, 0.270f, 0.500f}, {1.000f, 0.500f, 0.230f}, {0.330f, 0.270f, 0.250f}, {1.0f, 0.42f, 0.18f}, 0.35f},
    {4.0f, {0.250f, 0.380f, 0.680f}, {1.000f, 0.660f, 0.400f}, {0.410f, 0.370f, 0.365f}, {1.0f, 0.58f, 0.32f}, 0.65f},
    {12.0f, {0.240f, 0.440f, 0.790f}, {0.850f, 0.800f, 0.800f}, {0.410f, 0.420f, 0.460f}, {1.0f, 0.80f, 0.60f}, 0.88f},
    {25.0f, {0.220f, 0.440f, 0.820f}, {0.700f, 0.810f, 0.940f}, {0.430f, 0.470f, 0.540f}, {1.0f, 0.93f, 0.84f}, 0.97f},
    {40.0f, {0.200f, 0.420f, 0.820f}, {0.680f, 0.800f, 0.950f}, {0.440f, 0.480f, 0.550f}, {1.0f, 0.96f, 0.90f}, 1.0f},
}};

// glm::mix for the colours and the plain lerp for the intensity: the figures must not move by a
// rounding step from what the palette was tuned with.
Daylight Mix(const Daylight& a, const Daylight& b, float t) {
  // Filled by position, so the order must follow the fields of Daylight.
  return {glm::mix(a.Zenith, b.Zenith, t), glm::mix(a.Horizon, b.Horizon, t), glm::mix(a.Ambient, b.Ambient, t),
          glm::mix(a.SunColor, b.SunColor, t), a.SunIntensity + (b.SunIntensity - a.SunIntensity) * t};
}

Daylight Sample(const std::array<Key, 8>& keys, float elevation) {
  const auto toDaylight = [](const Key& k) { return Daylight{k.Zenith, k.Horizon, k.Ambient, k.SunColor, k.SunIntensity}; };
  if (elevation <= keys.front().Elevation) return toDaylight(keys.front());
  if (elevation >= keys.back().Elevation) return toDaylight(keys.back());
  // A finite elevation that gets here lies strictly inside the table, so the search ends by the
  // last row and the division below cannot be by zero.
  std::size_t i = 1;
  while (keys[i].Elevation < elevation) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  // At 8° the rows are 4° and 12°, so t is 0.5 and the intensity 0.65 + 0.23 * 0.5 = 0.765.
  const float t = (elevation - a.Elevation) / (b.Elevation - a.Elevation);
  return Mix(toDaylight(a), toDaylight(b), t);
}

}  // namespace

Daylight DaylightAt(float sunElevationDegrees, float morning) {
  morning = std::clamp(morning, 0.0f, 1.0f);
  const Daylight dawn = Sample(Dawn, sunElevationDegrees);
  if (morning >= 1.0f) return dawn;
  const Daylight dusk = Sample(Dusk, sunElevationDegrees);
  if (morning <= 0.0f) return dusk;
  // Dusk comes first because morning counts towards dawn: 0.25 gives three quarters dusk.
  return Mix(dusk, dawn, morning);
}

}  // namespace dm
