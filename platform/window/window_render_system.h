#pragma once
// The window's drawing in the frame: the 3D view by the scene renderer, then the interface over
// it, then any screenshot asked for (of exactly what is about to be presented).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui_draw/ui_renderer.h"

namespace dm {

class Engine;
class FocusNavigator;
class SdlWindow;

class WindowRenderSystem final : public EngineSystem {
 public:
  WindowRenderSystem(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {}

  // false with a reason when the interface cannot draw; a scene renderer that cannot start
  // only leaves the 3D view empty (logged).
  bool Initialize(std::string* error);
  void SetFocus(const FocusNavigator* focus) { focus_ = focus; }

  // Saves the next presented frame; `done` gets whether it worked and why not.
  void RequestScreenshot(std::filesystem::path path, std::function<void(bool ok, const std::string& error)> done);

  SystemPhase Phase() const override { return SystemPhase::Render; }
  void Render() override;

  UiRenderer& Ui() { return ui_; }
  const SceneRenderer& Scene() const { return scene_; }
  bool SceneReady() const { return sceneReady_; }
  SceneRenderer& Scene() { return scene_; }
  // This thread's CPU time in the last Render, GL driver work included, in milliseconds.
  double RenderThreadMilliseconds() const { return renderThreadMs_; }
  Engine& GetEngine() const { return engine_; }

 private:
  struct Request {
    std::filesystem::path Path;
    std::function<void(bool, const std::string&)> Done;
  };
  Engine& engine_;
  SdlWindow& window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  bool sceneReady_ = false;
  double renderThreadMs_ = 0.0;
  const FocusNavigator* focus_ = nullptr;
  std::vector<Request> requests_;
};

}  // namespace dm
