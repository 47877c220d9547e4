// The job board's search: a needle-shaped polygon turns over map markers and each marker it
// touches hears one 2D trigger enter, as does the needle.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"
#include "platform/engine/canvas.h"
#include "platform/engine/rect_transform.h"
#include "platform/physics/collider_2d.h"

namespace dm::test {
namespace {

// Turns its object about the canvas normal every physics step.
class Spinner : public Component {
 public:
  float DegreesPerStep = 3.0f;
  void OnPhysicsStep() override {
    Object().GetTransform().SetLocalRotation(Object().GetTransform().LocalRotation() *
                                             glm::angleAxis(glm::radians(DegreesPerStep), glm::vec3(0, 0, 1)));
  }
};

// The search's own rule: one contact per search, then the sweep shape goes off.
class StopAtFirstContact : public Component {
 public:
  void OnTriggerEnter2D(const Trigger2DEvent&) override { Object().GetComponent<PolygonCollider2D>()->SetEnabled(false); }
};

struct SweepTest : PhysicsFixture {
  SceneObject* map = nullptr;
  SceneObject* needle = nullptr;
  std::vector<SceneObject*> markers;

  SweepTest() {
    SceneObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    map = engine->CreateObject("Map", canvas);
    map->AddComponent<RectTransform>()->Stretch();
    map->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});  // markers and needle scale together
    const float angles[] = {30, 100, 200, 300};
    for (float angle : angles) {
      SceneObject* marker = engine->CreateObject("Marker" + std::to_string(int(angle)), map);
      auto* rect = marker->AddComponent<RectTransform>();
      rect->SizeDelta = {40, 40};
      rect->AnchoredPosition = 200.0f * glm::vec2(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
      marker->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
      Record(marker);
      markers.push_back(marker);
    }
    needle = engine->CreateObject("Search", map);
    needle->AddComponent<RectTransform>()->SizeDelta = {10, 10};
    auto* shape = needle->AddComponent<PolygonCollider2D>();
    shape->SetPoints({{0, 0}, {250, -8}, {250, 8}});  // a thin wedge from the pivot outwards
    shape->SetIsTrigger(true);
    needle->AddComponent<Rigidbody2D>();
    Record(needle);
  }
  PhysicsRecorder* Log(SceneObject* o) { return o->GetComponent<PhysicsRecorder>(); }
};

TEST_F(SweepTest, EachMarkerIsTouchedOncePerTurnInTheOrderOfTheSweep) {
  needle->AddComponent<Spinner>();
  markers[2]->GetComponent<BoxCollider2D>()->SetEnabled(false);  // a marker put away
  Step(120);  // one full turn
  for (SceneObject* marker : markers) {
    const int expected = marker == markers[2] ? 0 : 1;
    EXPECT_EQ(Log(marker)->Count("Enter2D"), expected) << marker->Name();
    if (expected == 0) continue;
    EXPECT_EQ(Log(marker)->Events.front().Other, "Search");
  }
  PhysicsRecorder* needleLog = Log(needle);
  ASSERT_EQ(needleLog->Count("Enter2D"), 3);
  EXPECT_EQ(needleLog->Events[0].Other, "Marker30");
  EXPECT_EQ(needleLog->Events[1].Other, "Marker100");
  EXPECT_EQ(needleLog->Events[2].Other, "Marker300");
  // The touch happens when the needle's angle reaches the marker's (within the marker's width).
  const double stepsTo100 = double(needleLog->Events[1].Step);
  EXPECT_NEAR(stepsTo100 * 3.0, 100.0 - 6.0, 6.0);
}

TEST_F(SweepTest, ASweepThatSwitchesOffAtItsFirstContactLightsOneMarker) {
  needle->AddComponent<Spinner>();
  needle->AddComponent<StopAtFirstContact>();
  Step(120);
  EXPECT_EQ(Log(markers[0])->Count("Enter2D"), 1);
  for (std::size_t i = 1; i < markers.size(); ++i) EXPECT_EQ(Log(markers[i])->Count("Enter2D"), 0);
  // Switched on again over a marker (the next search), it begins a new contact there.
  needle->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(97.0f), glm::vec3(0, 0, 1)));
  needle->GetComponent<PolygonCollider2D>()->SetEnabled(true);
  Step(1);
  EXPECT_EQ(Log(markers[1])->Count("Enter2D"), 1);
  EXPECT_EQ(Log(needle)->Count("Enter2D"), 2);
  EXPECT_FALSE(needle->GetComponent<PolygonCollider2D>()->Enabled());
}

TEST_F(SweepTest, ShapesArePlacedThroughScaleAndRotation) {
  auto* box = markers[0]->GetComponent<BoxCollider2D>();
  const glm::vec2 center = markers[0]->GetComponent<RectTransform>()->WorldRect().Center();
  EXPECT_TRUE(box->OverlapPoint(center));
  EXPECT_TRUE(box->OverlapPoint(center + glm::vec2(29, 29))) << "a 40-unit box at scale 1.5 reaches 30 out";
  EXPECT_FALSE(box->OverlapPoint(center + glm::vec2(31, 0)));
  needle->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  const std::vector<glm::vec2> tip = needle->GetComponent<PolygonCollider2D>()->WorldPoints();
  const glm::vec2 pivot = tip[0];
  EXPECT_NEAR(tip[1].x - pivot.x, 8.0f * 1.5f, 1e-3f);
  EXPECT_NEAR(tip[1].y - pivot.y, 250.0f * 1.5f, 1e-3f);
}

}  // namespace
}  // namespace dm::test
