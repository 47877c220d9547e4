#pragma once
// Draws the 3D scene of an engine with OpenGL 3.3 core (or GLES 3.0): every enabled camera in
// Depth order, into its viewport of the window or into its named render texture
// (RenderTextures), with the sun's shadow map, fog, the sky and particles, under the current
// QualitySettings. The sun is the scene's first enabled DirectionalLight (its forward axis is
// the way the light travels), else its engine's RenderEnvironment's; the moon lights the scene
// when it is the stronger. Point and spot lights add to the sun on lit meshes and particles,
// up to MaxLocalLights per camera (local_lights.h), with no shadows of their own; fog veils
// what they light like everything else. Particles come from the engine's ParticleSimulation
// system, if the host registered one.
//
// The window owner creates the context (no multisampling and no depth buffer needed: the
// renderer draws offscreen and copies the finished frame in), calls Initialize once with the
// context current, then Render every frame before drawing the interface. On return:
//   - the default framebuffer is bound for drawing and reading, holding the 3D frame;
//   - viewport = the whole framebuffer; depth test, blending, face culling and scissor are
//     disabled, the depth mask is on; no program, vertex array or texture is bound
//     (texture unit 0 active). The interface drawer sets its own blend function.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class Engine;
class PassProfiler;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();  // with the context still current, so GL objects are released
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // false with a reason when the context lacks what the renderer needs.
  bool Initialize(std::string* error);
  bool IsInitialized() const;
  void Render(Engine& engine, glm::ivec2 framebufferSize);

  // Figures of the last Render.
  int DrawCalls() const;
  long long Triangles() const;
  int LocalLightCount() const;         // the most point and spot lights any camera was shaded by
  double SubmitMilliseconds() const;   // wall time spent in Render, GL calls included
  // The renderer's own CPU work within that, as thread CPU time (the scene walk, culling,
  // sorting, instance and particle data), apart from the time the GL driver takes in its calls.
  double PrepareMilliseconds() const;
  // With measuring on, Render ends with glFinish and reports how long it waited for the GPU.
  void SetMeasureGpuWait(bool measure);
  double GpuWaitMilliseconds() const;
  // What the quality settings turned into on this context.
  int MsaaSamples() const;             // 0 when off; clamped to what the context offers
  int ShadowMapSize() const;           // 0 when shadows are off
  bool IsEmbeddedContext() const;      // GLES rather than desktop GL
  std::vector<int> SupportedSampleCounts() const;  // the multisample counts offered, fewest first
  // How many times the sun's shadow map was drawn: it is kept while neither the light, the
  // area it covers nor any caster in it changes.
  int ShadowMapRenders() const;
  // Pass-by-pass figures (pass_profiler.h). The interface drawer brackets its own pass with
  // Begin(RenderPass::Interface) and End(); Render closes the previous frame.
  PassProfiler& Profiler();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm
