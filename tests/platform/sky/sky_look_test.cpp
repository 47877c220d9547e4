// What the renderer is given to draw, judged the way a player would: where the sun stands at
// the chooser's hours, night darker than day, dawn pink and dusk orange, fog thicker in fog,
// clouds greying the day, rain wetting the road.
#include <gtest/gtest.h>

#include "tests/platform/sky/sky_fixture.h"

namespace dm {
namespace {

// The weights add up to 1, so white gives 1 and a grey gives its own value.
float Luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.30f, 0.59f, 0.11f)); }

struct SkyLook : test::SkyFixture {
  // Time and weather must stand still, or the frame run in At could drift away from the hour and
  // preset asked for.
  SkyLook() { Freeze(); }
  // The environment at one of the chooser's hours (day 1) under one preset.
  RenderEnvironment At(int hour, int minute, const std::string& preset) {
    SetHour(hour, minute);
    Weather(preset);
    Frame();
    // Returned by value, so a test can hold noon and night side by side after the sky has moved
    // on.
    return RenderEnvironment::Current();
  }
  // Read straight from the sky and not from an environment, which is why the next test can drop
  // what At returns.
  float SunElevation() const { return sky->Celestial().SunElevationDegrees; }
};

// The checks use bands and not exact angles: the sun is up but under 8 degrees at 8:00 and 17:45,
// above 30 at noon, and more than 30 below the horizon at 24:00. The signs of ToSun fix the axes:
// +x is east and -z is south.
TEST_F(SkyLook, SunStandsWhereTheChoosersHoursSayOnNewYearsDay) {
  At(8, 0, "Clear Sky");  // "Sunrise"
  EXPECT_GT(SunElevation(), 0.5f);
  EXPECT_LT(SunElevation(), 8.0f);
  EXPECT_GT(sky->Celestial().ToSun.x, 0.5f) << "the sun rises in the east";
  At(17, 45, "Clear Sky");  // "Sunset"
  EXPECT_GT(SunElevation(), 0.0f);
  EXPECT_LT(SunElevation(), 8.0f);
  EXPECT_LT(sky->Celestial().ToSun.x, -0.5f) << "and sets in the west";
  At(12, 0, "Clear Sky");  // "Noon"
  EXPECT_GT(SunElevation(), 30.0f);
  EXPECT_LT(sky->Celestial().ToSun.z, 0.0f) << "the noon sun stands in the south";
  At(24, 0, "Clear Sky");  // "Night"
  EXPECT_LT(SunElevation(), -30.0f);
}

TEST_F(SkyLook, DaysLengthenIntoSummer) {
  // Sunrise through the year: near 7:35 in January, near 6:10 at midsummer.
  const auto sunUpAt = [this](int day, int hour, int minute) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // bool. No frame is run, so setting the time has to move the sun by itself.
    EXPECT_TRUE(sky->SetTime(2021, day, hour, minute, 0));
    return SunElevation() > 0.0f;
  };
  // On day 1 the sun has to rise between 7:15 and 8:00 and be down by 18:30.
  EXPECT_FALSE(sunUpAt(1, 7, 15));
  EXPECT_TRUE(sunUpAt(1, 8, 0));
  EXPECT_FALSE(sunUpAt(1, 18, 30));
  // Day 172 of 2021 is 21 June. Sunrise must fall between 5:45 and 6:30 and sunset between 19:15
  // and 20:00, so the day is longer at both ends.
  EXPECT_FALSE(sunUpAt(172, 5, 45));
  EXPECT_TRUE(sunUpAt(172, 6, 30));
  EXPECT_TRUE(sunUpAt(172, 19, 15));
  EXPECT_FALSE(sunUpAt(172, 20, 0));
}

TEST_F(SkyLook, NightIsDarkAndStarryNoonBrightAndBlue) {
  const RenderEnvironment noon = At(12, 0, "Clear Sky");
  const RenderEnvironment night = At(24, 0, "Clear Sky");
  EXPECT_GT(noon.SunIntensity, 0.9f);
  EXPECT_EQ(night.SunIntensity, 0.0f);
  EXPECT_LT(Luminance(night.AmbientColor), Luminance(noon.AmbientColor) * 0.15f)
      << "dark enough that the truck's lights matter";
  EXPECT_LT(Luminance(night.SkyZenithColor), 0.05f);
  EXPECT_GT(night.SkyZenithColor.b, night.SkyZenithColor.r) << "night is dark blue, not grey";
  // At noon blue has to be more than twice red; for the nearly black night sky it is enough that
  // blue is the larger.
  EXPECT_GT(noon.SkyZenithColor.b, noon.SkyZenithColor.r * 2.0f);
  EXPECT_GT(night.StarVisibility, 0.9f);
  EXPECT_EQ(noon.StarVisibility, 0.0f);
  EXPECT_LT(night.MoonIntensity, 0.5f) << "moonlight never reads as day";
}

TEST_F(SkyLook, DawnIsPinkAndDuskIsOrange) {
  const RenderEnvironment dawn = At(8, 0, "Clear Sky");
  const RenderEnvironment dusk = At(17, 45, "Clear Sky");
  const RenderEnvironment noon = At(12, 0, "Clear Sky");
  // Both low suns get the same checks: red ahead of blue, and an intensity above 0.2 but under
  // noon's.
  for (const RenderEnvironment* low : {&dawn, &dusk}) {
    EXPECT_GT(low->SkyHorizonColor.r, low->SkyHorizonColor.b) << "a warm horizon";
    EXPECT_GT(low->SunColor.r, low->SunColor.b * 1.6f) << "a warm sun";
    EXPECT_LT(low->SunIntensity, noon.SunIntensity);
    EXPECT_GT(low->SunIntensity, 0.2f) << "but it is up and lighting the scene";
  }
  // Pink keeps some blue against its green; orange loses it.
  EXPECT_GT(dawn.SkyHorizonColor.b / dawn.SkyHorizonColor.g, dusk.SkyHorizonColor.b / dusk.SkyHorizonColor.g);
  // At noon the order turns round, with more blue than red at the horizon.
  EXPECT_LT(noon.SkyHorizonColor.r, noon.SkyHorizonColor.b);
}

TEST_F(SkyLook, CloudsFogAndRainChangeTheDayAsTheirNamesSay) {
  const RenderEnvironment clear = At(12, 0, "Clear Sky");
  // lastCover starts at the clear sky's value and moves up with each preset, so cover must grow
  // strictly from clear through Cloudy 1 to Cloudy 4.
  float lastCover = clear.CloudCover;
  for (const char* cloudy : {"Cloudy 1", "Cloudy 2", "Cloudy 3", "Cloudy 4"}) {
    const RenderEnvironment e = At(12, 0, cloudy);
    EXPECT_GT(e.CloudCover, lastCover) << cloudy;
    lastCover = e.CloudCover;
  }
  const RenderEnvironment overcast = At(12, 0, "Cloudy 4");
  EXPECT_LT(overcast.SunIntensity, clear.SunIntensity * 0.5f) << "an overcast day has no hard sun";

  const RenderEnvironment foggy = At(12, 0, "Foggy 1");
  EXPECT_GT(foggy.FogDensity, clear.FogDensity * 5.0f);
  for (const char* other : {"Cloudy 4", "Light Rain", "Heavy Rain", "Storm"})
    EXPECT_GT(foggy.FogDensity, At(12, 0, other).FogDensity) << other;
  EXPECT_EQ(foggy.StarVisibility, 0.0f);

  const RenderEnvironment rain = At(12, 0, "Light Rain");
  const RenderEnvironment storm = At(12, 0, "Storm");
  EXPECT_EQ(clear.Wetness, 0.0f);
  EXPECT_GT(rain.Wetness, 0.4f);
  // A storm may be just as wet as light rain, but not drier.
  EXPECT_GE(storm.Wetness, rain.Wetness);
  EXPECT_LT(Luminance(storm.AmbientColor), Luminance(clear.AmbientColor) * 0.8f) << "a storm darkens the day";
  EXPECT_LT(Luminance(storm.SkyZenithColor), Luminance(overcast.SkyZenithColor));

  // Overcast nights hide the stars.
  EXPECT_LT(At(24, 0, "Heavy Rain").StarVisibility, 0.05f);
}

// SetHour is called directly because At runs a frame, which would hide a change that arrives one
// frame late.
TEST_F(SkyLook, SettingTheTimeShowsAtOnce) {
  SetHour(12);
  // This is a copy, so the next SetHour cannot change it along with the environment.
  const glm::vec3 noonSun = RenderEnvironment::Current().SunDirection;
  SetHour(24);  // no frame in between
  EXPECT_NE(RenderEnvironment::Current().SunDirection, noonSun);
  EXPECT_EQ(RenderEnvironment::Current().SunIntensity, 0.0f);
}

}  // namespace
}  // namespace dm
