/*
 * Draws each frame in a fixed order: the scene, or a plain clear when it could not start, then the
 * interface on top, then the waiting screenshots from the finished back buffer. The profiler is
 * used only when the scene is ready.
 */
#include "platform/window/window_render_system.h"

#include <epoxy/gl.h>

#include "platform/engine/log.h"
#include "platform/render/pass_profiler.h"
#include "platform/engine/thread_time.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"

namespace dm {

bool WindowRenderSystem::Initialize(std::string* error) {
  std::string sceneError;
  sceneReady_ = scene_.Initialize(&sceneError);
  if (!sceneReady_) Log::Error("render", "the 3D view is off: " + sceneError);
  return ui_.Initialize(error);
}

void WindowRenderSystem::RequestScreenshot(std::filesystem::path path, std::function<void(bool, const std::string&)> done) {
  requests_.push_back({std::move(path), std::move(done)});
}

void WindowRenderSystem::Render() {
  const double start = ThreadMilliseconds();
  const glm::ivec2 size = window_.DrawableSize();
  if (sceneReady_) {
    // The scene renderer fills the whole window (its frame, or a clear when there is no camera).
    scene_.Render(engine_, size);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.07f, 0.08f, 0.10f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  PassProfiler& profiler = scene_.Profiler();
  if (sceneReady_) profiler.Begin(RenderPass::Interface);
  ui_.Render(engine_, size, focus_);
  if (sceneReady_) {
    const UiFrameStats& stats = ui_.Stats();
    // The first draw carries the total for all quads: 3 draws with 50 quads report 100, 0, 0.
    for (int i = 0; i < stats.DrawCalls; ++i) profiler.CountDraw(i == 0 ? 2LL * stats.Quads : 0);
    profiler.CountState(4 + stats.Images);
    profiler.End();
  }
  // Taken before the screenshots, so reading back and writing files do not count.
  renderThreadMs_ = ThreadMilliseconds() - start;

  if (requests_.empty()) return;
  const FramePixels pixels = ReadBackBuffer(size);
  std::vector<Request> requests;
  // Emptied before the callbacks run: one that asks for another screenshot then queues it for the
  // next frame without disturbing this loop.
  requests.swap(requests_);
  for (Request& request : requests) {
    std::string error;
    const bool ok = WritePng(request.Path, pixels, &error);
    if (!ok) Log::Error("window", "screenshot: " + error);
    if (request.Done) request.Done(ok, error);
  }
}

}  // namespace dm
