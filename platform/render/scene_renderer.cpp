#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

namespace dm {

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize(std::string* error) {
  if (error) *error = "the scene renderer is not built yet";
  return false;
}

void SceneRenderer::Render(Engine&, glm::ivec2) {
  drawCalls_ = 0;
  triangles_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace dm
