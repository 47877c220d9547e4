// What the truck's bumper says about what it met: a light prop knocked aside (a wooden knock
// and the split of a rail, over quickly) or a hard obstacle that stops it (a deep body thump,
// crumpling sheet metal and falling glass and bits, which a player hears as damage).
#include <algorithm>
#include <cmath>

#include "platform/audio/sound_recipes.h"
#include "platform/audio/synth.h"

namespace dm::sounds {
using namespace synth;

// A hollow timber knock near 180 Hz with its woody overtones, then the sharp crack of a rail
// splitting 40 ms later and a short rattle of splinters.
AudioClipPtr PropKnock() {
  const double length = 0.45;
  const std::size_t n = Frames(length);
  std::vector<float> x(n);
  Noise noise(91), crackNoise(92), rattleNoise(93);
  Biquad woody = Biquad::BandPass(650, 1.4);
  Biquad crackBand = Biquad::BandPass(2400, 0.9);
  Biquad rattleBand = Biquad::BandPass(1500, 1.8);
  const double crackAt = 0.04;
  double knockPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    knockPhase += (170 + 60 * std::exp(-t / 0.015)) / Rate;
    double v = 0.8 * AttackDecay(t, 0.0008, 0.045) * (Sin(knockPhase) + 0.35 * Sin(2.7 * knockPhase));
    v += 0.6 * woody.Process(noise.White()) * AttackDecay(t, 0.0005, 0.03);
    const float crack = crackBand.Process(crackNoise.White());
    const float rattle = rattleBand.Process(rattleNoise.White());
    const double tc = t - crackAt;
    if (tc >= 0) {
      v += 1.1 * crack * AttackDecay(tc, 0.0003, 0.018);
      // Splinters: the rattle flickers as small pieces land.
      const double flicker = 0.5 + 0.5 * Sin(23 * tc) * Sin(37 * tc);
      v += 0.35 * rattle * AttackDecay(tc, 0.01, 0.12) * flicker;
    }
    x[i] = float(v);
  }
  return FinishOneShot("PropKnock", std::move(x), -4.0, 0.05);
}

// A heavy thump that drops from 90 to 45 Hz, metal crumpling (bands of noise shaken by a
// rough buckle rate), a clang of the frame, then glass and small bits falling for a second.
AudioClipPtr Crash() {
  const double length = 1.4;
  const std::size_t n = Frames(length);
  Stereo out(n);
  Noise noise(101), crumpleNoise(102), glassNoise(103), bitsNoise(104), buckle(105);
  Biquad body = Biquad::LowPass(300, 0.7071);
  Biquad crumpleLow = Biquad::BandPass(900, 1.1), crumpleHigh = Biquad::BandPass(2600, 1.3);
  Biquad glassBand = Biquad::HighPass(4500, 0.7071);
  Biquad bitsBand = Biquad::BandPass(1800, 2.0);
  OnePole buckleRate(40);
  const double frame[][3] = {{210, 0.35, 0.25}, {537, 0.25, 0.16}, {1121, 0.16, 0.10}, {1733, 0.10, 0.07}};
  double thumpPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    thumpPhase += (45 + 45 * std::exp(-t / 0.06)) / Rate;
    double centre = 1.1 * AttackDecay(t, 0.001, 0.12) * Sin(thumpPhase);
    centre += 0.6 * body.Process(noise.White()) * AttackDecay(t, 0.0005, 0.06);
    const double shake = 0.6 + 0.8 * std::fabs(buckleRate.Process(buckle.White())) * 4.0;
    const double crumple = AttackDecay(t - 0.005, 0.004, 0.16) * (t > 0.005 ? 1.0 : 0.0);
    centre += 0.7 * shake * crumple * (crumpleLow.Process(crumpleNoise.White()) + 0.6 * crumpleHigh.Process(crumpleNoise.White()));
    for (const auto& p : frame) centre += p[1] * std::exp(-t / p[2]) * Sin(p[0] * t) * Smooth(t / 0.002);
    // Glass and bits a little to either side, so the crash has width.
    const double tg = t - 0.06;
    double left = 0, right = 0;
    if (tg >= 0) {
      const double tinkle = 0.5 + 0.5 * Sin(17 * tg) * Sin(29 * tg + 0.3);
      left = 0.45 * glassBand.Process(glassNoise.White()) * AttackDecay(tg, 0.002, 0.25) * tinkle;
      right = 0.4 * bitsBand.Process(bitsNoise.White()) * AttackDecay(tg, 0.02, 0.35) * (1.0 - tinkle * 0.6);
    }
    out.Add(i, float(centre), Pan(0.0));
    out.Add(i, float(left), Pan(-0.5));
    out.Add(i, float(right), Pan(0.5));
  }
  return FinishOneShot("Crash", std::move(out), -1.5, 0.2);
}

}  // namespace dm::sounds
