/*
 * Checks two small components on a headless engine: one puts its object on a fixed layer, the
 * other lends interface elements to a holder while its page is shown. The second set of tests
 * drives everything through the page's SetActive and then reads parents and local layout back.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/bring_on_front_or_back.h"
#include "ui/set_layer.h"

namespace dm::test {
namespace {

using LayerAndFrontTest = UiFixture;

TEST_F(LayerAndFrontTest, SetLayerMovesItsObjectToLayer12BeforeItsFirstFrame) {
  SceneObject* marker = Element("Marker", {0, 0});
  marker->AddComponent<SetLayer>();
  // Adding the component changes nothing yet; the move happens within the first frame.
  EXPECT_NE(marker->Layer(), 12);
  Frame();
  EXPECT_EQ(marker->Layer(), 12);
}

struct BringToFront : UiFixture {
  SceneObject* holder = Element("TempInstructionsHolder", {0, 0});
  SceneObject* left = Element("Left", {-300, 0});
  SceneObject* right = Element("Right", {300, 0});
  SceneObject* gas = Element("Gas", {40, -20}, left);
  SceneObject* brake = Element("Brake", {-40, -20}, right);
  SceneObject* page = nullptr;
  BringOnFrontOrBack* front = nullptr;

  BringToFront() {
    // A scale other than 1 shows whether reparenting resets it.
    gas->GetTransform().SetLocalScale(glm::vec3(0.8f));
    Engine::BuildScope scope(*engine);
    page = Element("InstructionPage", {0, 0});
    // The page is off before the component is added, so the first showing finds the holder and the
    // list already filled in.
    page->SetActive(false);
    front = page->AddComponent<BringOnFrontOrBack>();
    front->TempInstructionsHolder = holder->Handle();
    front->Elements = {gas->Handle(), brake->Handle()};
  }
};

TEST_F(BringToFront, ShowingMovesTheElementsUnderTheHolderKeepingTheirLocalLayout) {
  page->SetActive(true);
  EXPECT_EQ(gas->Parent(), holder);
  EXPECT_EQ(brake->Parent(), holder);
  ExpectAt(gas, {40, -20});
  EXPECT_EQ(gas->GetTransform().LocalScale(), glm::vec3(0.8f));
  // One remembered parent: the last element's.
  EXPECT_EQ(front->OldParent, right->Handle());
}

// Gas started under left, yet comes back under right, because brake is last in Elements.
TEST_F(BringToFront, HidingReturnsEveryElementUnderTheLastElementsFormerParent) {
  page->SetActive(true);
  page->SetActive(false);
  EXPECT_EQ(gas->Parent(), right);
  EXPECT_EQ(brake->Parent(), right);
  ExpectAt(brake, {-40, -20});
  EXPECT_EQ(holder->ChildCount(), 0u);
}

TEST_F(BringToFront, MissingHolderOrElementsMoveNothing) {
  engine->Destroy(holder);
  Frame();
  page->SetActive(true);
  EXPECT_EQ(gas->Parent(), left);
  page->SetActive(false);
  EXPECT_EQ(gas->Parent(), left);
  EXPECT_EQ(brake->Parent(), right);
}

}  // namespace
}  // namespace dm::test
