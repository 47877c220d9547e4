#include "platform/render/render_components.h"

namespace dm {

// The simulation (ParticleSimulation) does the emitting; these only flip the state it reads.
void ParticleSystem::Play() {
  if (!playing_) elapsed_ = 0.0f;
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

}  // namespace dm
