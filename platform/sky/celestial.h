#pragma once
// Where the sun and the moon stand for a date and a clock time, seen from one place.
//
// World axes: +X east, +Y up, +Z north (the engine's left-handed view: a camera looking along
// +Z has east on its right). The default place lies at 24° north with its solar noon at
// 12:52, the western side of a time zone: the sun rises near 6:10 and sets near 19:35 in
// midsummer, and rises near 7:35 and sets near 18:10 at new year, so 8:00 and 17:45 on the
// first day of the year show the low, warm sun of a sunrise and a sunset.
#include <glm/glm.hpp>

namespace dm {

struct SkyLocation {
  float LatitudeDegrees = 24.0f;  // north positive
  float SolarNoonHour = 12.875f;  // clock hour at which the sun stands highest
};

struct CelestialState {
  glm::vec3 ToSun{0.0f, 1.0f, 0.0f};   // unit vector towards the sun
  float SunElevationDegrees = 90.0f;   // above the horizon; negative below it
  float Morning = 1.0f;                // 1 before solar noon (dawn colours), 0 after (dusk),
                                       // blended over the hour or so around noon
  glm::vec3 ToMoon{0.0f, -1.0f, 0.0f};
  float MoonElevationDegrees = -90.0f;
  float MoonIllumination = 0.0f;       // lit fraction of the disc, 0 new .. 1 full
};

// dayOfYear is 1-based; hours run 0..24; daysSince2000 (days since 1 January 2000, 00:00)
// sets the moon's phase.
CelestialState ComputeCelestial(const SkyLocation& location, int dayOfYear, double hours, double daysSince2000);

}  // namespace dm
