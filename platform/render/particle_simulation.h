#pragma once
// Moves the particles of every active ParticleSystem with game time (a time scale of 0 freezes
// them). Particles live here, by system; the renderer reads them through Particles().
// Registers itself with the engine while it lives, as the other engine systems do.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"
#include "platform/render/render_components.h"

namespace dm {

class Engine;
class ParticleShelter;

struct Particle {
  glm::vec3 Position{0.0f};  // world space, or the system's local space when !WorldSpace
  glm::vec3 Velocity{0.0f};
  float Age = 0.0f;
  float Lifetime = 1.0f;
};

struct ParticleBuffer {
  ComponentHandle<ParticleSystem> System;
  std::vector<Particle> Particles;
  float EmitDebt = 0.0f;  // fractional particles owed by the emission rate
  std::minstd_rand Random;
  bool Seen = false;
};

class ParticleSimulation final : public EngineSystem {
 public:
  explicit ParticleSimulation(Engine& engine);
  ~ParticleSimulation() override;
  ParticleSimulation(const ParticleSimulation&) = delete;
  ParticleSimulation& operator=(const ParticleSimulation&) = delete;

  SystemPhase Phase() const override { return SystemPhase::LateLogic; }
  void Frame(double deltaTime, double realDelta) override;
  void SceneUnloading() override { buffers_.clear(); }

  // Advances every system by `seconds` of game time (Frame calls it).
  void Advance(float seconds);
  // The live particles of a system; nullptr when it has none yet.
  const ParticleBuffer* Particles(const ParticleSystem& system) const;
  // A particle's size and colour at its age, as the system's start and end values say.
  static float SizeAt(const ParticleSystem& system, const Particle& particle);
  static glm::vec4 ColorAt(const ParticleSystem& system, const Particle& particle);

  // Shelters register themselves while enabled (ParticleShelter does it).
  void AddShelter(ParticleShelter& shelter);
  void RemoveShelter(const ParticleShelter& shelter);

 private:
  // A shelter's box as this frame finds it: world to box space, and the world bounds that
  // turn most particles away before the exact test.
  struct ShelterBox {
    glm::mat4 WorldToBox{1.0f};
    glm::vec3 Half{0.0f};
    glm::vec3 WorldMin{0.0f}, WorldMax{0.0f};
    bool Contains(glm::vec3 point) const;
  };
  void PlaceShelters();

  void Step(ParticleSystem& system, ParticleBuffer& buffer, float seconds);
  void Emit(ParticleSystem& system, ParticleBuffer& buffer, int count);

  Engine& engine_;
  std::unordered_map<std::uint64_t, ParticleBuffer> buffers_;  // by component id
  std::vector<ComponentHandle<ParticleShelter>> shelters_;
  std::vector<ShelterBox> shelterBoxes_;
};

}  // namespace dm
