#pragma once
// Turns the tutorial's instruction pages: every page's "next" button calls SetInstruction,
// which hides the page shown, shows the one after it and, past the last, tells the tutorial
// controller on the same object that the pages are done.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class TruckTutorialWalkThrough final : public Component {
 public:
  std::vector<ObjectHandle> Instructions;
  std::int32_t CurrentInstruction = 0;
  // The scene file's list of the pages' paths, resolved when created.
  std::vector<std::string> InstructionsPaths;

  void SetInstruction();
  // Shows the page at CurrentInstruction (the tutorial does it once loading is over).
  void ShowCurrentInstruction();

  void OnCreate() override;
};

}  // namespace dm
