/*
 * Checks how scene objects are found and how they behave when moved between parents. Lookups go by
 * path, child index, tag and component type, and differ in whether they see inactive objects.
 * Reparenting is checked for world position, inherited activity and the refusal of cycles.
 */
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Hierarchy = EngineFixture;

struct Marker : Component {};

TEST_F(Hierarchy, FindByPathChildIndexTagAndType) {
  SceneObject* canvas = engine->CreateObject("Canvas");
  SceneObject* panel = engine->CreateObject("Panel", canvas);
  SceneObject* first = engine->CreateObject("Option (1)", panel);
  SceneObject* second = engine->CreateObject("Option (2)", panel);
  second->SetTag("Player");
  second->AddComponent<Marker>();

  EXPECT_EQ(engine->Find("Canvas/Panel/Option (2)"), second);
  EXPECT_EQ(canvas->FindChild("Panel/Option (1)"), first);
  EXPECT_EQ(panel->GetChild(1), second);
  // An index past the last child gives null.
  EXPECT_EQ(panel->GetChild(2), nullptr);
  EXPECT_EQ(engine->Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(engine->FindWithTag("Player"), second);
  EXPECT_EQ(engine->FindObjectOfType<Marker>(), second->GetComponent<Marker>());
  EXPECT_EQ(second->Path(), "Canvas/Panel/Option (2)");

  panel->SetActive(false);  // finds by tag and type skip inactive objects unless asked
  EXPECT_EQ(engine->FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine->FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(engine->FindObjectOfType<Marker>(true), nullptr);
  EXPECT_EQ(engine->Find("Canvas/Panel/Option (2)"), second);  // paths reach inactive objects
}

TEST_F(Hierarchy, ReparentingKeepsWorldPoseAndFollowsActivity) {
  SceneObject* a = engine->CreateObject("A");
  a->GetTransform().SetLocalPosition({10, 0, 0});
  a->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* b = engine->CreateObject("B");
  b->GetTransform().SetLocalPosition({12, 4, 0});
  // Passing true keeps the world position: x stays 12, so under a parent at 10 with scale 2 the
  // local x becomes (12 - 10) / 2 = 1.
  b->SetParent(a, true);
  EXPECT_NEAR(b->GetTransform().Position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(b->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
  // Activity is inherited without touching the child's own flag, so detaching b makes it active
  // again.
  a->SetActive(false);
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveSelf());
  b->SetParent(nullptr);
  EXPECT_TRUE(b->ActiveInHierarchy());
  b->SetParent(a);
  // A cycle is a programmer error: debug builds stop, release builds refuse it.
  EXPECT_DEBUG_DEATH(a->SetParent(b), "outside this subtree");
  // Where the death check applies, the call runs in a child process; otherwise it runs here and
  // must be refused. In both cases a stays a root.
  EXPECT_EQ(a->Parent(), nullptr);
}

}  // namespace
}  // namespace dm::test
