#include "platform/render/particle_pass.h"

#include <algorithm>
#include <ctime>
#include <cstddef>

#include "platform/engine/scene_object.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/render_scene.h"
#include "platform/render/shader_sources.h"

namespace dm {

namespace {
// Above this many particles a system is drawn in birth order: sorting rain costs more than the
// rare wrong overlap of near-identical streaks shows.
constexpr std::size_t SortLimit = 1024;
}  // namespace

ParticlePass::~ParticlePass() {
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
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  instances_.clear();
  order_.clear();
  for (const ParticleSystem* system : scene.ParticleSystems) {
    if (!(LayerMaskBit(system->Object().Layer()) & cullingMask)) continue;
    const ParticleBuffer* buffer = simulation.Particles(*system);
    if (!buffer || buffer->Particles.empty()) continue;
    const glm::vec3 at = system->GetTransform().Position();
    const glm::vec3 d = at - cameraPosition;
    order_.emplace_back(glm::dot(d, d), system);
  }
  // Far systems first, so nearer smoke blends over farther.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, pointer] : order_) {
    const auto* system = static_cast<const ParticleSystem*>(pointer);
    const auto& particles = simulation.Particles(*system)->Particles;
    const bool local = !system->WorldSpace;
    const glm::mat4 world = local ? system->GetTransform().WorldMatrix() : glm::mat4(1.0f);
    particleOrder_.clear();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const glm::vec3 p = local ? glm::vec3(world * glm::vec4(particles[i].Position, 1.0f)) : particles[i].Position;
      const glm::vec3 d = p - cameraPosition;
      particleOrder_.emplace_back(glm::dot(d, d), i);
    }
    if (particles.size() <= SortLimit)
      std::sort(particleOrder_.begin(), particleOrder_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [unused, i] : particleOrder_) {
      const Particle& particle = particles[i];
      const glm::vec3 p = local ? glm::vec3(world * glm::vec4(particle.Position, 1.0f)) : particle.Position;
      const glm::vec3 v = local ? glm::vec3(world * glm::vec4(particle.Velocity, 0.0f)) : particle.Velocity;
      const glm::vec4 c = ParticleSimulation::ColorAt(*system, particle);
      if (c.a <= 0.0f) continue;
      instances_.push_back({{p.x, p.y, p.z, ParticleSimulation::SizeAt(*system, particle)},
                            {c.r, c.g, c.b, c.a},
                            {v.x, v.y, v.z, system->Streaks ? 1.0f : 0.0f}});
    }
  }
  lastCount_ = static_cast<long long>(instances_.size());
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  lastPrepareMs_ = static_cast<double>(end.tv_sec - start.tv_sec) * 1000.0 +
                   static_cast<double>(end.tv_nsec - start.tv_nsec) / 1.0e6;
  if (instances_.empty()) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
  glBufferData(GL_ARRAY_BUFFER, bytes, instances_.data(), GL_STREAM_DRAW);  // new storage: no wait
  glUseProgram(program_.Id());
  glBindVertexArray(vertexArray_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 1;
}

}  // namespace dm
