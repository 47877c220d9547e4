#include "platform/sky/lightning.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

constexpr double StrokeDecaySeconds = 0.07;
constexpr double MinimumGapSeconds = 1.5;  // two strikes never merge into one long flash

}  // namespace

void Lightning::Reseed(std::uint32_t seed) {
  random_.seed(seed);
  waiting_ = false;
  sinceStrike_ = 1e9;
  strokeCount_ = 0;
  flash_ = 0.0f;
}

double UniformFromRaw(std::mt19937& random, double low, double high) {
  const double unit = double(random()) / 4294967296.0;
  return low + (high - low) * unit;
}

void Lightning::BeginStrike() {
  sinceStrike_ = 0.0;
  strokeCount_ = 1 + int(UniformFromRaw(random_, 0.0, 3.0));
  double start = 0.0;
  for (int i = 0; i < strokeCount_; ++i) {
    strokeStart_[i] = start;
    strokePeak_[i] = float(UniformFromRaw(random_, 0.55, 1.0));
    start += UniformFromRaw(random_, 0.06, 0.18);
  }
  peak_ = *std::max_element(strokePeak_, strokePeak_ + strokeCount_);
}

bool Lightning::Advance(double seconds, float perMinute) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = 0.0;
  bool began = false;
  sinceStrike_ += seconds;
  if (perMinute > 0.0f && sinceStrike_ >= MinimumGapSeconds) {
    // Strikes arrive at random at the current mean rate: each waits for an exponentially
    // drawn amount of "expected strikes" to be used up, so a rate that grows during a change
    // of weather speeds up the wait already under way instead of restarting it.
    if (!waiting_) {
      untilNext_ = -std::log(1.0 - UniformFromRaw(random_, 0.0, 1.0));
      waiting_ = true;
    }
    const double rate = perMinute / 60.0;
    const double needed = untilNext_ / rate;
    if (seconds >= needed || needed <= 0.0) {
      const double late = std::max(0.0, std::min(seconds, sinceStrike_) - needed);
      BeginStrike();
      sinceStrike_ = late;
      waiting_ = false;
      began = true;
    } else {
      untilNext_ -= seconds * rate;
    }
  }

  float flash = 0.0f;
  for (int i = 0; i < strokeCount_; ++i) {
    const double age = sinceStrike_ - strokeStart_[i];
    if (age >= 0.0) flash = std::max(flash, strokePeak_[i] * float(std::exp(-age / StrokeDecaySeconds)));
  }
  flash_ = flash > 0.01f ? flash : 0.0f;
  return began;
}

}  // namespace dm
