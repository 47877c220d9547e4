#include "platform/render/local_lights.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace dm::test {
namespace {

LightItem Point(glm::vec3 at, float intensity, float range) {
  LightItem light;
  light.Position = at;
  light.Intensity = intensity;
  light.Range = range;
  return light;
}

LightItem Spot(glm::vec3 at, glm::vec3 aim, float range, float outerDegrees) {
  LightItem light = Point(at, 1.0f, range);
  light.Spot = true;
  light.Direction = glm::normalize(aim);
  light.OuterAngleDegrees = outerDegrees;
  light.InnerAngleDegrees = outerDegrees * 0.5f;
  return light;
}

// From the origin along +z, 60° high, square, 100 m deep.
const glm::mat4 View = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
                       glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));

TEST(ChoosingLamps, OnlyLampsThatCanReachTheViewAreChosen) {
  struct Case {
    const char* What;
    LightItem Light;
    bool Chosen;
  };
  const Case cases[] = {
      {"a lamp ahead", Point({0, 0, 20}, 1, 2), true},
      {"a lamp far behind", Point({0, 0, -10}, 1, 5), false},
      {"a lamp just behind whose light reaches ahead", Point({0, 0, -2}, 1, 5), true},
      {"a lamp off to the side, out of sight", Point({60, 0, 20}, 1, 5), false},
      {"a lamp beyond the far clip", Point({0, 0, 130}, 1, 20), false},
      // The camera is a mirror looking back at the truck: its headlights shine away.
      {"a headlight just behind, shining away", Spot({0, 0, -1.5f}, {0, 0, -1}, 40, 60), false},
      {"the same headlight shining into the view", Spot({0, 0, -3}, {0, 0, 1}, 40, 60), true},
      {"a headlight beside, shining across the view", Spot({-20, 0, 30}, {1, 0, 0}, 25, 30), true},
      // A flood lamp lights a half-space: behind the camera, it still lights the ground in view.
      {"a flood lamp just behind, shining away", Spot({0, 0, -3}, {0, 0, -1}, 40, 170), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::size_t> chosen;
    ChooseLocalLights({c.Light}, glm::vec3(0.0f), View, chosen);
    EXPECT_EQ(chosen.size(), c.Chosen ? 1u : 0u);
  }
}

TEST(ChoosingLamps, PastTheBudgetTheMostInfluentialWinInOrder) {
  // Ten alike on an arc 20 m from the camera, then made to differ.
  std::vector<LightItem> lights;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(-25.0f + 5.0f * static_cast<float>(i));
    lights.push_back(Point({20.0f * std::sin(a), 0, 20.0f * std::cos(a)}, 1.0f, 3.0f));
  }
  lights[2].Intensity = 0.2f;            // dim
  lights[5].Color = {0.1f, 0.1f, 0.1f};  // dark glass
  lights[7].Range = 30.0f;               // reaches far: counts for more
  lights[8].Position *= 0.25f;           // nearer the camera
  lights.push_back(lights[0]);           // as strong as most, but last in the walk: left out
  std::vector<std::size_t> chosen;
  ChooseLocalLights(lights, glm::vec3(0.0f), View, chosen);
  EXPECT_EQ(chosen, (std::vector<std::size_t>{7, 8, 0, 1, 3, 4, 6, 9}));

  lights.resize(MaxLocalLights);
  ChooseLocalLights(lights, glm::vec3(0.0f), View, chosen);
  EXPECT_EQ(chosen.size(), static_cast<std::size_t>(MaxLocalLights));  // within budget: all, even the dim
}

TEST(PackingLamps, HandsTheShadersLinearLightReachAndCones) {
  std::vector<LightItem> lights = {Spot({1, 2, 3}, {0, 0, 1}, 4.0f, 60.0f), Point({0, 1, 0}, 2.0f, 10.0f)};
  lights[0].Color = {1.0f, 0.5f, 0.0f};
  lights.push_back(lights[0]);
  lights[2].InnerAngleDegrees = lights[2].OuterAngleDegrees;  // a hard-edged cone
  LocalLightUniforms block;
  block.PositionRange[3] = glm::vec4(9.0f);  // a stale entry from an earlier camera
  PackLocalLights(lights, {0, 1, 2}, 1.0f, block);

  EXPECT_EQ(block.Count.x, 3.0f);
  EXPECT_EQ(block.PositionRange[0], glm::vec4(1, 2, 3, 1.0f / 16.0f));
  // Linear light at the sun's scale, times intensity.
  EXPECT_NEAR(block.ColorOuter[0].r, 1.7f, 1e-5f);
  EXPECT_NEAR(block.ColorOuter[0].g, std::pow(0.5f, 2.2f) * 1.7f, 1e-5f);
  EXPECT_NEAR(block.ColorOuter[1].r, 2.0f * 1.7f, 1e-5f);
  // Cosines of the half-angles: 60° wide with a 30° core.
  EXPECT_NEAR(block.ColorOuter[0].w, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_NEAR(block.DirectionInner[0].w, std::cos(glm::radians(15.0f)), 1e-5f);
  EXPECT_EQ(glm::vec3(block.DirectionInner[0]), glm::vec3(0, 0, 1));
  // A point lamp's cone lets every direction (cosine -1 and up) through at full strength.
  EXPECT_LT(block.ColorOuter[1].w, block.DirectionInner[1].w);
  EXPECT_LE(block.DirectionInner[1].w, -1.0f);
  // The shaders' smoothstep needs its edges apart.
  EXPECT_GT(block.DirectionInner[2].w, block.ColorOuter[2].w);
  EXPECT_LT(block.DirectionInner[2].w - block.ColorOuter[2].w, 1e-3f);
  EXPECT_EQ(block.PositionRange[3], glm::vec4(0.0f));

  // Against daylight the same lamps hand over less light.
  LocalLightUniforms dimmed;
  PackLocalLights(lights, {0, 1, 2}, 0.25f, dimmed);
  EXPECT_NEAR(dimmed.ColorOuter[1].r, 2.0f * 1.7f * 0.25f, 1e-5f);
  EXPECT_EQ(dimmed.ColorOuter[1].w, block.ColorOuter[1].w);
}

}  // namespace
}  // namespace dm::test
