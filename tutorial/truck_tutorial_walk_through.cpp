/*
 * Steps through a list of page objects by index, showing one and hiding the one before. Paths
 * become handles on creation, the tutorial shows the first page after loading, and each
 * SetInstruction call moves on by one.
 */
#include "tutorial/truck_tutorial_walk_through.h"

#include "core/audio_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "tutorial/truck_tutorial.h"

namespace dm {
namespace {

SceneObject* PageAt(const std::vector<ObjectHandle>& pages, std::int32_t index) {
  return index >= 0 && std::size_t(index) < pages.size() ? pages[std::size_t(index)].Get() : nullptr;
}

}  // namespace

void TruckTutorialWalkThrough::OnCreate() {
  if (InstructionsPaths.empty()) return;
  Instructions.clear();
  // A path that isn't found is skipped, so later pages move up and CurrentInstruction counts only
  // the pages found.
  for (const std::string& path : InstructionsPaths)
    if (SceneObject* page = GetEngine().Find(path)) Instructions.push_back(page->Handle());
}

void TruckTutorialWalkThrough::ShowCurrentInstruction() {
  if (SceneObject* page = PageAt(Instructions, CurrentInstruction)) page->SetActive(true);
}

void TruckTutorialWalkThrough::SetInstruction() {
  AudioController::Instance()->PlaySFX("BtnClick");
  if (SceneObject* page = PageAt(Instructions, CurrentInstruction)) page->SetActive(false);
  ++CurrentInstruction;
  // An index past the end gives null, and that is how the last page is recognised.
  if (SceneObject* page = PageAt(Instructions, CurrentInstruction)) {
    page->SetActive(true);
    return;
  }
  if (auto* tutorial = Object().GetComponent<TruckTutorial>()) tutorial->OnBtnClick("LoadingHome");
}

}  // namespace dm
