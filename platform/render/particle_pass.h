#pragma once
// Particles as camera-facing soft quads, or streaks along their velocity (rain), all systems
// of a camera in one instanced draw, blended back to front.
#include <cstddef>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/gl_program.h"

namespace dm {

class ParticleSimulation;
class ParticleSystem;
struct ParticleBuffer;
struct RenderScene;

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Initialize(bool embedded, std::string* error);
  // Expects the Frame and LocalLights blocks bound and depth testing on; leaves blending as it found it off.
  // Returns the number of draw calls made (0 or 1).
  int Draw(const RenderScene& scene, const ParticleSimulation& simulation, glm::vec3 cameraPosition,
           unsigned cullingMask);
  long long LastQuadCount() const { return lastCount_; }
  double LastPrepareMilliseconds() const { return lastPrepareMs_; }  // building the quads

 private:
  struct Instance {
    float PositionSize[4];
    float Color[4];
    float Velocity[4];
  };
  GlProgram program_;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  // A system to draw, with its squared distance from the camera.
  struct SystemOrder {
    float Distance;
    const ParticleSystem* System;
    const ParticleBuffer* Buffer;
  };
  // A particle of a sorted system, where it is drawn (local systems already placed in the world).
  struct ParticleOrder {
    float Distance;
    std::size_t Index;
    glm::vec3 Position;
  };
  std::vector<Instance> instances_;
  std::vector<SystemOrder> order_;
  std::vector<ParticleOrder> particleOrder_;
  long long lastCount_ = 0;
  double lastPrepareMs_ = 0.0;
};

}  // namespace dm
