#pragma once
// A notice that drops into view, stays for PopUpTime seconds of real time, rises out of view
// and deactivates itself. Every showing runs it afresh; hiding it early ends it.
#include "platform/engine/component.h"

namespace dm {

class PopUpTransition : public Component {
 public:
  static constexpr float ShownY = -20.0f;
  static constexpr float HiddenY = 100.0f;
  static constexpr float MoveSeconds = 0.2f;

  float PopUpTime = 2.0f;  // seconds of real time in view
  float Xpos = 0.0f;       // anchored x, kept in both moves

  PopUpTransition();
  void OnEnable() override;

  void OffPopUp();

 private:
  Sequence TransitionCo();
};

}  // namespace dm
