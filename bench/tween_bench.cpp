// One frame of the tween system with N tweens running, a mix of what the interface runs:
// uniform scales, Y-scale pulses, colour fades, anchored-position slides and scale shakes, all
// endless so the count holds. Every target is an interface object with the usual handful of
// components (rect, image, a button-like extra), so resolving a component costs what it does
// in a scene. The engine-frame pair shows the same work inside a whole frame, beside an
// empty-handed twin with the same objects and no tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"

namespace {

using namespace dm;

constexpr double kFrame = 1.0 / 60.0;

class Marker : public Component {};

struct Scene {
  SimulatedClock clock;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
  TweenSystem tweens{*engine, TweenSettings{}};

  explicit Scene(int count, bool withTweens) {
    for (int i = 0; i < count; ++i) {
      SceneObject* object = engine->CreateObject("Widget");
      auto* rect = object->AddComponent<RectTransform>();
      auto* image = object->AddComponent<Image>();
      object->AddComponent<Marker>();
      if (!withTweens) continue;
      const float duration = 0.5f + 0.001f * float(i % 500);
      switch (i % 5) {
        case 0: Tweens::Scale(*object, 1.2f, duration).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tweens::ScaleY(*object, 10.0f, duration).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
        case 2: Tweens::Color(*image, {1, 0, 0, 0}, duration).SetLoops(-1, LoopType::Yoyo); break;
        case 3: Tweens::AnchorPos(*rect, {300, -20}, duration).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Restart); break;
        case 4: Tweens::ShakeScale(*object, duration, 1.0f, 10, 90.0f, false).SetLoops(-1); break;
      }
    }
    Step();  // tweens created before a frame start in the next one
  }
  ~Scene() { engine->Shutdown(); }
  void Step() {
    clock.Advance(kFrame);
    engine->RunFrame();
  }
};

void BM_TweenSystemFrame(benchmark::State& state) {
  Scene scene(int(state.range(0)), true);
  for (auto _ : state) scene.tweens.Frame(kFrame, kFrame);
  if (scene.tweens.ActiveCount() != state.range(0)) state.SkipWithError("tweens ended during the run");
  state.counters["tweens"] = double(scene.tweens.ActiveCount());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSystemFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  Scene scene(1000, state.range(0) != 0);
  for (auto _ : state) scene.Step();
  state.SetLabel(state.range(0) ? "1000 objects, 1000 tweens" : "1000 objects, no tweens");
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
