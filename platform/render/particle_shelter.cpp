/*
 * Registers a shelter with the engine's particle simulation while it is enabled; without such a
 * system both calls do nothing.
 */
#include "platform/render/particle_shelter.h"

#include "platform/engine/engine.h"
#include "platform/render/particle_simulation.h"

namespace dm {

void ParticleShelter::OnEnable() {
  if (ParticleSimulation* simulation = GetEngine().GetSystem<ParticleSimulation>()) simulation->AddShelter(*this);
}

void ParticleShelter::OnDisable() {
  if (ParticleSimulation* simulation = GetEngine().GetSystem<ParticleSimulation>()) simulation->RemoveShelter(*this);
}

}  // namespace dm
