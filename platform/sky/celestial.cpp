#include "platform/sky/celestial.h"

#include <cmath>

#include <algorithm>

namespace dm {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Radians = Pi / 180.0;
constexpr double SynodicMonthDays = 29.530588853;
constexpr double NewMoonDaysSince2000 = 5.7597;  // 6 January 2000, 18:14

struct Horizontal {
  glm::vec3 Direction;
  float ElevationDegrees;
};

// Declination and hour angle (radians) to a direction in east-up-north axes.
Horizontal ToHorizon(double latitude, double declination, double hourAngle) {
  const double east = -std::cos(declination) * std::sin(hourAngle);
  const double north = std::sin(declination) * std::cos(latitude) -
                       std::cos(declination) * std::cos(hourAngle) * std::sin(latitude);
  const double up = std::sin(declination) * std::sin(latitude) +
                    std::cos(declination) * std::cos(hourAngle) * std::cos(latitude);
  const glm::vec3 direction = glm::normalize(glm::vec3(float(east), float(up), float(north)));
  return {direction, float(std::asin(std::clamp(up, -1.0, 1.0)) / Radians)};
}

}  // namespace

CelestialState ComputeCelestial(const SkyLocation& location, int dayOfYear, double hours, double daysSince2000) {
  const double latitude = std::clamp(double(location.LatitudeDegrees), -89.0, 89.0) * Radians;
  // The sun's declination through the year: lowest at the December solstice, ten days before
  // the year turns.
  const double yearAngle = 2.0 * Pi / 365.0 * (dayOfYear - 1 + hours / 24.0 + 10.0);
  const double sunDeclination = -23.44 * Radians * std::cos(yearAngle);
  const double sunHourAngle = (hours - location.SolarNoonHour) * 15.0 * Radians;

  CelestialState state;
  const Horizontal sun = ToHorizon(latitude, sunDeclination, sunHourAngle);
  state.ToSun = sun.Direction;
  state.SunElevationDegrees = sun.ElevationDegrees;
  // Midnight sits between the two halves too, where nothing is low enough to show it.
  state.Morning = float(std::clamp(0.5 - 1.5 * std::sin(sunHourAngle), 0.0, 1.0));

  // The moon trails the sun by its phase: new with the sun, full opposite it, and (ignoring
  // its orbit's tilt) its declination swings from the sun's to the opposite of it.
  double phase = std::fmod((daysSince2000 - NewMoonDaysSince2000) / SynodicMonthDays, 1.0);
  if (phase < 0.0) phase += 1.0;
  const double moonHourAngle = sunHourAngle - phase * 2.0 * Pi;
  const double moonDeclination = sunDeclination * std::cos(phase * 2.0 * Pi);
  const Horizontal moon = ToHorizon(latitude, moonDeclination, moonHourAngle);
  state.ToMoon = moon.Direction;
  state.MoonElevationDegrees = moon.ElevationDegrees;
  state.MoonIllumination = float(0.5 * (1.0 - std::cos(phase * 2.0 * Pi)));
  return state;
}

}  // namespace dm
