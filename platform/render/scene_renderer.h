#pragma once
// Draws the 3D scene of an engine into the current GL context's default framebuffer.
#include <string>

#include <glm/glm.hpp>

namespace dm {

class Engine;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Call once with the GL context current. false with a reason when the context lacks what
  // the renderer needs.
  bool Initialize(std::string* error);
  void Render(Engine& engine, glm::ivec2 framebufferSize);

  int DrawCalls() const { return drawCalls_; }
  long long Triangles() const { return triangles_; }

 private:
  int drawCalls_ = 0;
  long long triangles_ = 0;
};

}  // namespace dm
