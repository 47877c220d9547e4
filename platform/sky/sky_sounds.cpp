#include "platform/sky/sky_sounds.h"

#include <cmath>
#include <vector>

#include "platform/audio/synth.h"

namespace dm::sky_sounds {
namespace {

// Rain before it is made to loop: a hiss of band-limited noise with a patter of small drops.
std::vector<float> RainBed(double seconds, std::uint64_t seed) {
  synth::Noise noise(seed);
  synth::Biquad high = synth::Biquad::HighPass(400.0, 0.7);
  synth::Biquad low = synth::Biquad::LowPass(6500.0, 0.7);
  synth::Biquad patter = synth::Biquad::BandPass(2600.0, 1.2);
  const std::size_t frames = synth::Frames(seconds);
  std::vector<float> out(frames);
  float dropEnvelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float white = noise.White();
    // About 120 audible drops a second, each a few milliseconds of brighter noise.
    if (std::abs(noise.White()) > 1.0f - 120.0f / float(synth::Rate)) dropEnvelope = 1.0f;
    dropEnvelope *= 0.996f;
    const float hiss = low.Process(high.Process(white)) * 0.35f;
    const float drop = patter.Process(white) * dropEnvelope * 0.6f;
    out[i] = hiss + drop;
  }
  return out;
}

}  // namespace

AudioClipPtr RainLoop() {
  // Two seconds more than the loop, cross-faded over its start so the end runs into the start.
  constexpr double Loop = 4.0, Fade = 1.0;
  const std::vector<float> bed = RainBed(Loop + Fade, 11);
  const std::size_t loopFrames = synth::Frames(Loop), fadeFrames = synth::Frames(Fade);
  std::vector<float> samples(loopFrames);
  for (std::size_t i = 0; i < loopFrames; ++i) {
    samples[i] = bed[i];
    if (i < fadeFrames) {
      const double t = double(i) / double(fadeFrames);
      // Equal power: the noise keeps its loudness through the join.
      samples[i] = float(bed[i] * std::sin(t * synth::Pi / 2) + bed[loopFrames + i] * std::cos(t * synth::Pi / 2));
    }
  }
  return AudioClip::Create("Rain", 1, std::move(samples));
}

AudioClipPtr Thunder() {
  constexpr double Seconds = 5.0;
  synth::Noise noise(23);
  synth::Biquad crack = synth::Biquad::LowPass(2400.0, 0.7);
  synth::Biquad rumble = synth::Biquad::LowPass(140.0, 0.9);
  synth::Biquad body = synth::Biquad::LowPass(60.0, 1.1);
  const std::size_t frames = synth::Frames(Seconds);
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = synth::TimeOf(i);
    const float white = noise.White();
    // A sharp crack, then a roll that swells once more before it dies away.
    const double crackLevel = synth::AttackDecay(t, 0.004, 0.12);
    const double rollLevel = synth::AttackDecay(t, 0.25, 1.6) * (0.75 + 0.25 * std::sin(t * 5.1) * std::sin(t * 1.7));
    const float roll = rumble.Process(white) * 3.2f + body.Process(white) * 4.0f;
    samples[i] = float(crack.Process(white) * crackLevel * 0.8 + roll * rollLevel * 0.9) *
                 float(synth::Window(t, 0.002, Seconds - 0.4, 0.39));
  }
  // A set peak, leaving headroom for the rain under it.
  float peak = 1e-6f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  for (float& s : samples) s *= 0.9f / peak;
  return AudioClip::Create("Thunder", 1, std::move(samples));
}

}  // namespace dm::sky_sounds
