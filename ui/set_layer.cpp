/*
 * Sets the object's layer when its first frame comes.
 */
#include "ui/set_layer.h"

#include "platform/engine/scene_object.h"

namespace dm {

void SetLayer::OnFirstFrame() { Object().SetLayer(Layer); }

}  // namespace dm
