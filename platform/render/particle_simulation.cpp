/*
 * Moves, removes and spawns particles on the CPU, with one buffer per system, keyed by component
 * id. Each Advance clears the Seen marks, rebuilds the shelter boxes, steps the enabled systems
 * and then erases buffers still unmarked; the boxes come first because Step tests against them.
 * Particles live in world space or in their object's local space, as the system's WorldSpace says,
 * and readers must place local ones themselves. Size and colour are not stored but worked out from
 * age on request.
 */
#include "platform/render/particle_simulation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/particle_shelter.h"
#include "platform/render/quality_settings.h"

namespace dm {

ParticleSimulation::ParticleSimulation(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

// The engine is held by reference and called here, so it must outlive the simulation.
ParticleSimulation::~ParticleSimulation() { engine_.RemoveSystem(this); }

void ParticleSimulation::Frame(double deltaTime, double /*realDelta*/) {
  Advance(static_cast<float>(deltaTime));
}

void ParticleSimulation::Advance(float seconds) {
  for (auto& [id, buffer] : buffers_) buffer.Seen = false;
  PlaceShelters();
  for (ParticleSystem* system : engine_.FindObjectsOfType<ParticleSystem>()) {
    if (!system->Enabled() || system->Object().IsDestroyPending()) continue;
    // A buffer is made only on first sight. A system that was disabled for an Advance lost its
    // buffer, so it starts empty again with the same seed.
    auto [it, inserted] = buffers_.try_emplace(system->Id());
    ParticleBuffer& buffer = it->second;
    if (inserted) {
      buffer.System = system->HandleAs<ParticleSystem>();
      // Seeded by the component so that a run replays the same particles.
      buffer.Random.seed(static_cast<std::minstd_rand::result_type>(system->Id() * 2654435761u + 1u));
    }
    buffer.Seen = true;
    Step(*system, buffer, seconds);
  }
  // A system that was disabled, deactivated or destroyed loses its particles at once.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.Seen) {
      ++it;
      continue;
    }
    // The handle gives null for a destroyed component; one that is merely disabled still needs its
    // count cleared.
    if (ParticleSystem* gone = it->second.System.Get()) gone->alive_ = 0;
    it = buffers_.erase(it);
  }
}

void ParticleSimulation::Step(ParticleSystem& system, ParticleBuffer& buffer, float seconds) {
  if (seconds > 0.0f) {
    auto& particles = buffer.Particles;
    for (Particle& p : particles) {
      p.Age += seconds;
      // Velocity changes before position, so gravity acts within the same step: from rest at -10
      // over 0.1 s, velocity becomes -1 and the particle moves -0.1.
      p.Velocity += system.Gravity * seconds;
      p.Position += p.Velocity * seconds;
    }
    // Shelter boxes are tested in world coordinates, so particles kept in local space cannot be
    // compared with them.
    const bool checkShelters = system.StopsAtShelters && system.WorldSpace && !shelterBoxes_.empty();
    // Removal comes before emission, so the places freed count as room for this step's births.
    std::erase_if(particles, [&](const Particle& p) {
      if (p.Age >= p.Lifetime) return true;
      if (!checkShelters) return false;
      for (const ShelterBox& box : shelterBoxes_)
        if (box.Contains(p.Position)) return true;
      return false;
    });

    if (system.playing_) {
      float emitting = seconds;
      // A one-shot system emits only for the part of the step inside Duration: with Duration 1,
      // 0.95 elapsed and a 0.1 step, that is 0.05 s.
      if (!system.Looping) emitting = std::clamp(system.Duration - system.elapsed_, 0.0f, seconds);
      system.elapsed_ += seconds;
      // The fraction carries over between steps: 30 per second at 1/60 s adds 0.5, so one particle
      // is born every second step.
      buffer.EmitDebt += std::max(system.EmissionRate, 0.0f) * emitting;
      const int owed = static_cast<int>(buffer.EmitDebt);
      buffer.EmitDebt -= static_cast<float>(owed);
      const int room = QualitySettings::ParticleCap(system.MaxParticles) - static_cast<int>(particles.size());
      // Births beyond the cap are dropped, not postponed, since the debt is already paid. If the
      // cap falls below the live count, room is negative and counts as 0.
      const int count = std::clamp(owed, 0, std::max(room, 0));
      const std::size_t first = particles.size();
      Emit(system, buffer, count);
      // Spread this frame's births over the frame so that a slow frame does not emit a puff.
      std::uniform_real_distribution<float> within(0.0f, seconds);
      for (std::size_t i = first; i < particles.size(); ++i) {
        const float t = within(buffer.Random);
        particles[i].Age = t;
        particles[i].Position += particles[i].Velocity * t;
      }
      // A one-shot keeps playing until its last particle has died, not just until emission ends.
      if (!system.Looping && system.elapsed_ >= system.Duration && particles.empty()) system.playing_ = false;
    }
  }
  system.alive_ = static_cast<int>(buffer.Particles.size());
}

void ParticleSimulation::Emit(ParticleSystem& system, ParticleBuffer& buffer, int count) {
  if (count <= 0) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const Transform& transform = system.GetTransform();
  const glm::mat4 world = transform.WorldMatrix();
  const glm::quat rotation = transform.Rotation();
  // The cone angle is measured from the axis: 0 sends everything straight up, 90 fills a
  // hemisphere, 180 the whole sphere. Picking the cosine evenly gives equal areas equal chances:
  // at 60 degrees the limit is 0.5, and a draw of 0.5 gives cosine 0.75.
  const float cosCone = std::cos(glm::radians(std::clamp(system.ConeAngleDegrees, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // A direction uniform over the spherical cap around the local up axis.
    const float cosTheta = 1.0f - unit(buffer.Random) * (1.0f - cosCone);
    // The max keeps a rounding error from putting a negative number under the root.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * unit(buffer.Random);
    const glm::vec3 localDirection(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    glm::vec3 localOffset(0.0f);
    if (system.BoxEmitter != glm::vec3(0.0f))
      localOffset = (glm::vec3(unit(buffer.Random), unit(buffer.Random), unit(buffer.Random)) - 0.5f) * system.BoxEmitter;
    Particle p;
    // A lifetime above zero is needed because SizeAt and ColorAt divide by it.
    p.Lifetime = std::max(system.StartLifetime, 1e-3f);
    if (system.WorldSpace) {
      p.Position = glm::vec3(world * glm::vec4(localOffset, 1.0f));
      // Only the rotation is applied, so the object's scale does not change StartSpeed.
      p.Velocity = rotation * localDirection * system.StartSpeed;
    } else {
      p.Position = localOffset;
      p.Velocity = localDirection * system.StartSpeed;
    }
    buffer.Particles.push_back(p);
  }
}

void ParticleSimulation::AddShelter(ParticleShelter& shelter) {
  // Removing first keeps a shelter from being listed twice.
  RemoveShelter(shelter);
  shelters_.push_back(shelter.HandleAs<ParticleShelter>());
}

void ParticleSimulation::RemoveShelter(const ParticleShelter& shelter) {
  std::erase_if(shelters_, [&](const ComponentHandle<ParticleShelter>& h) {
    const ParticleShelter* live = h.Get();
    // Handles whose shelter is gone are cleared out along the way.
    return !live || live == &shelter;
  });
}

void ParticleSimulation::PlaceShelters() {
  shelterBoxes_.clear();
  for (const ComponentHandle<ParticleShelter>& handle : shelters_) {
    const ParticleShelter* shelter = handle.Get();
    if (!shelter || !shelter->IsActiveAndEnabled()) continue;
    const Transform& t = shelter->GetTransform();
    ShelterBox box;
    box.Half = 0.5f * glm::abs(shelter->Size);
    const glm::mat4 world = t.WorldMatrix();
    box.WorldToBox = glm::inverse(world);
    // Shifting the translation column puts the box's centre at the origin: for an unrotated,
    // unscaled object at x = 10 with Center x = 2, it goes from -10 to -12, so world x = 12 maps
    // to 0.
    box.WorldToBox[3] -= glm::vec4(shelter->Center, 0.0f);
    // The bounds start inside out so that the first corner sets both.
    box.WorldMin = glm::vec3(1e30f);
    box.WorldMax = glm::vec3(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of corner picks one axis's sign: 5 gives (+, -, +).
      const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
      const glm::vec3 point = glm::vec3(world * glm::vec4(shelter->Center + sign * box.Half, 1.0f));
      box.WorldMin = glm::min(box.WorldMin, point);
      box.WorldMax = glm::max(box.WorldMax, point);
    }
    shelterBoxes_.push_back(box);
  }
}

bool ParticleSimulation::ShelterBox::Contains(glm::vec3 point) const {
  // The world bounds reject distant points without a matrix multiply. A turned box fills only part
  // of them, so the exact test must follow.
  if (glm::any(glm::lessThan(point, WorldMin)) || glm::any(glm::greaterThan(point, WorldMax))) return false;
  const glm::vec3 local = glm::vec3(WorldToBox * glm::vec4(point, 1.0f));
  return glm::all(glm::lessThanEqual(glm::abs(local), Half));
}

const ParticleBuffer* ParticleSimulation::Particles(const ParticleSystem& system) const {
  const auto it = buffers_.find(system.Id());
  // The buffer stays owned by the simulation and a later Advance may erase it, so the pointer must
  // not be kept across frames.
  return it == buffers_.end() ? nullptr : &it->second;
}

float ParticleSimulation::SizeAt(const ParticleSystem& system, const Particle& particle) {
  const float t = std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f);
  return system.StartSize + (system.EndSize - system.StartSize) * t;
}

glm::vec4 ParticleSimulation::ColorAt(const ParticleSystem& system, const Particle& particle) {
  const float t = std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f);
  return glm::mix(system.StartColor, system.EndColor, t);
}

}  // namespace dm
