/*
 * Adds up an angle from frame time, wrapped at 360 so float precision holds.
 */
#include "menu/turntable.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace dm {

void Turntable::OnFrame() {
  angle_ = std::fmod(angle_ + DegreesPerSecond * float(GetEngine().Time().DeltaTime), 360.0f);
  GetTransform().SetLocalEulerDegrees({0.0f, angle_, 0.0f});
}

}  // namespace dm
