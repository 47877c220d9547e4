#pragma once
// While active, keeps its listed elements under a holder drawn in front of the rest, and puts
// them back when it is hidden. One former parent is remembered for all of them: the last
// element's, so elements that came from different parents all go back under that one.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class BringOnFrontOrBack : public Component {
 public:
  ObjectHandle TempInstructionsHolder;
  std::vector<ObjectHandle> Elements;
  ObjectHandle OldParent;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm
