#pragma once
// Where the SDK lives in a run: a component on its own surviving object "AdsSdk", made on
// first use. It owns the core (and so the SDK thread), grants the thread time once a frame,
// and when the engine shuts down it stops the thread before anything the thread could post
// to goes away.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_system.h"

namespace dm {

class AdsSdkCore;

class AdsSdkRuntime : public Component {
 public:
  ~AdsSdkRuntime() override;

  // The SDK of the engine in use, started when there is none.
  static AdsSdkRuntime& Ensure();
  // The SDK of the engine in use, or nullptr.
  static AdsSdkRuntime* Current();

  AdsSdkCore& Core() { return *core_; }
  void OnDestroy() override { Stop(); }

 private:
  // The grant comes from the systems' frame step, after every OnFrame and sequence of the
  // frame, so what they asked of the SDK is answered before the frame ends.
  struct FrameHook final : EngineSystem {
    AdsSdkRuntime* Owner = nullptr;
    SystemPhase Phase() const override { return SystemPhase::Logic; }
    void Frame(double, double) override;
  };

  void Start(Engine& engine);
  void Stop();

  std::unique_ptr<AdsSdkCore> core_;
  FrameHook hook_;
  Engine* hookedEngine_ = nullptr;
};

}  // namespace dm
