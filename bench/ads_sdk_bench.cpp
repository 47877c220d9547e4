// The SDK's lockstep makes every frame wait for the SDK thread. These show what that costs:
// an idle frame without the SDK, the same frame with it, and a frame in which a load is
// answered on the SDK thread and its event delivered on the logic thread.
#include <benchmark/benchmark.h>

#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/ads_sdk/rewarded_video_ad.h"
#include "platform/engine/engine.h"

namespace {

using namespace dm;

void SetUp(bool lockstep) {
  AdsSdkSettings settings;
  settings.LoadLatencySeconds = 0.0;
  settings.Lockstep = lockstep;
  SetAdsSdkSettings(settings);
}

void BM_IdleFrameWithoutSdk(benchmark::State& state) {
  SimulatedClock clock;
  Engine engine(clock);
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
}
BENCHMARK(BM_IdleFrameWithoutSdk);

void BM_IdleFrameWithSdk(benchmark::State& state) {
  SetUp(state.range(0) != 0);
  SimulatedClock clock;
  Engine engine(clock);
  RewardBasedVideoAd::Instance();
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  state.SetLabel(state.range(0) ? "lockstep" : "free");
}
BENCHMARK(BM_IdleFrameWithSdk)->Arg(1)->Arg(0);

void BM_LoadAnsweredAndDelivered(benchmark::State& state) {
  SetUp(true);
  SimulatedClock clock;
  Engine engine(clock);
  auto video = RewardBasedVideoAd::Instance();
  long long delivered = 0;
  video->OnAdLoaded.Subscribe([&](RewardBasedVideoAd&, const EventArgs&) { ++delivered; });
  const AdRequest request = AdRequest::Builder().AddExtra("npa", "1").Build();
  for (auto _ : state) {
    video->LoadAd(request, "unit");
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();  // answered on the SDK thread, handed over
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();  // delivered
  }
  if (delivered != static_cast<long long>(state.iterations())) state.SkipWithError("a delivery went missing");
}
// A fixed count: every request stays in the SDK's log.
BENCHMARK(BM_LoadAnsweredAndDelivered)->Iterations(20000);

}  // namespace
