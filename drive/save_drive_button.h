#pragma once
// The "SAVE DRIVE" button of the pause and completion panels: a click keeps the drive so far
// as a recording in the data folder's "Drives" folder, and the caption says whether it worked.
// During a replay it does nothing (the drive being shown is already a recording).
#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace dm {

class SaveDriveButton final : public Component {
 public:
  SaveDriveButton();
  void OnCreate() override;
  void SaveDrive();

 private:
  Sequence CaptionCo();
};

}  // namespace dm
