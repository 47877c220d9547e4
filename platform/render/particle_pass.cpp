/*
 * Turns the live particles a camera may see into one instance buffer and draws them with a single
 * instanced call. Draw first works on the CPU: it sorts the systems far to near, then appends each
 * one's particles, sorted as well when there are few enough. Blending order therefore goes by
 * system first and by particle only inside a system; particles of overlapping systems do not
 * interleave. Initialize must have succeeded before Draw, since it makes the program, vertex array
 * and buffer that Draw binds.
 */
#include "platform/render/particle_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/scene_object.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/prepare_timer.h"
#include "platform/render/render_scene.h"
#include "platform/render/shader_sources.h"

namespace dm {

namespace {
// Above this many particles a system is drawn in birth order (its buffer's order): sorting rain
// costs more than the rare wrong overlap of near-identical streaks shows.
constexpr std::size_t SortLimit = 1024;
}  // namespace

ParticlePass::~ParticlePass() {
  // Both names stay 0 if Initialize never ran or its shader build failed, and then nothing is
  // deleted; otherwise the GL context must still be current.
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool ParticlePass::Initialize(bool embedded, std::string* error) {
  if (!program_.Build("particles", Shaders::ParticleVertex(), Shaders::ParticleFragment(), embedded, error))
    return false;
  program_.BindBlock("Frame", Shaders::FrameBlockBinding);
  program_.BindBlock("LocalLights", Shaders::LocalLightsBlockBinding);
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  for (GLuint i = 0; i < 3; ++i) {
    // With a divisor of 1 the attributes advance once per instance, so all four vertices of a
    // strip read the same particle.
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, PositionSize)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, Color)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, Velocity)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

int ParticlePass::Draw(const RenderScene& scene, const ParticleSimulation& simulation, glm::vec3 cameraPosition,
                       unsigned cullingMask) {
  lastPrepareMs_ = 0.0;
  {
    PrepareTimer timer(lastPrepareMs_);
    instances_.clear();
    order_.clear();
    for (const ParticleSystem* system : scene.ParticleSystems) {
      if (!(LayerMaskBit(system->Object().Layer()) & cullingMask)) continue;
      const ParticleBuffer* buffer = simulation.Particles(*system);
      if (!buffer || buffer->Particles.empty()) continue;
      const glm::vec3 at = system->GetTransform().Position();
      const glm::vec3 d = at - cameraPosition;
      // The squared distance sorts the same as the true one and saves the root.
      order_.push_back({glm::dot(d, d), system, buffer});
    }
    // Far systems first, so nearer smoke blends over farther.
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.Distance > b.Distance; });
    for (const SystemOrder& entry : order_) {
      const ParticleSystem& system = *entry.System;
      const auto& particles = entry.Buffer->Particles;
      const bool local = !system.WorldSpace;
      const glm::mat4 world = local ? system.GetTransform().WorldMatrix() : glm::mat4(1.0f);
      const auto placed = [&](const Particle& particle) {
        return local ? glm::vec3(world * glm::vec4(particle.Position, 1.0f)) : particle.Position;
      };
      const auto add = [&](const Particle& particle, glm::vec3 p) {
        // w = 0 leaves out the translation, so a local velocity is only turned and scaled, while
        // positions use w = 1.
        const glm::vec3 v = local ? glm::vec3(world * glm::vec4(particle.Velocity, 0.0f)) : particle.Velocity;
        const glm::vec4 c = ParticleSimulation::ColorAt(system, particle);
        // Faded particles are dropped here, so there can be fewer instances than live particles,
        // or none.
        if (c.a <= 0.0f) return;
        instances_.push_back({{p.x, p.y, p.z, ParticleSimulation::SizeAt(system, particle)},
                              {c.r, c.g, c.b, c.a},
                              {v.x, v.y, v.z, system.Streaks ? 1.0f : 0.0f}});
      };
      if (particles.size() > SortLimit) {  // rain and snow: birth order, no keys to build
        for (const Particle& particle : particles) add(particle, placed(particle));
        continue;
      }
      particleOrder_.clear();
      for (std::size_t i = 0; i < particles.size(); ++i) {
        const glm::vec3 p = placed(particles[i]);
        const glm::vec3 d = p - cameraPosition;
        // The placed position is kept so that add need not transform the particle again after the
        // sort.
        particleOrder_.push_back({glm::dot(d, d), i, p});
      }
      std::sort(particleOrder_.begin(), particleOrder_.end(),
                [](const auto& a, const auto& b) { return a.Distance > b.Distance; });
      for (const ParticleOrder& placedParticle : particleOrder_)
        add(particles[placedParticle.Index], placedParticle.Position);
    }
    // Set before the early return, so a camera without particles reports 0 rather than its last
    // count.
    lastCount_ = static_cast<long long>(instances_.size());
  }
  if (instances_.empty()) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
  glBufferData(GL_ARRAY_BUFFER, bytes, instances_.data(), GL_STREAM_DRAW);  // new storage: no wait
  glUseProgram(program_.Id());
  glBindVertexArray(vertexArray_);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where weighting
  // by source alpha would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Particles still test against the scene's depth but do not write it, or one quad's transparent
  // edge could hide another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  // Depth writes must come back on, because glClear also obeys this mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 1;
}

}  // namespace dm
