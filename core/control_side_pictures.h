#pragma once
// The control-side pickers of the settings' control section and of the drive's pause menu show
// the same things the same way: the two side options tinted to say which is chosen, and each
// scheme's little picture of the controls on the stored side.
#include <initializer_list>

#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace dm {

// Tints the picker's "Option (1)" and "Option (2)" children.
void TintControlSideOptions(ObjectHandle picker, glm::vec4 first, glm::vec4 second);
// Shows each holder's "Left" or "Right" picture, as the stored "ControlSide" says.
void ShowStoredControlSide(std::initializer_list<ObjectHandle> holders);

}  // namespace dm
