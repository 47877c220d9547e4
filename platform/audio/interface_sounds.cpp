// The six interface sounds. Levels are set by peak, chosen so that the loudest 50 ms of each
// sits near -15 dBFS RMS (the click and the whoosh a little under); each recipe's comment says
// what it is made of, since the numbers alone do not.
#include <cmath>

#include "platform/audio/sound_recipes.h"
#include "platform/audio/synth.h"

namespace dm::sounds {
using namespace synth;

namespace {

struct Partial {
  double Ratio;  // to the note's frequency (or Hz when the note is 1)
  double Amplitude;
  double Tau;  // decay time constant, seconds
};

// An inharmonic ring: a bell, a struck piece of steel.
double Ring(double t, double hz, const Partial* partials, int count, double attack) {
  if (t < 0) return 0;
  double sum = 0;
  for (int i = 0; i < count; ++i)
    sum += partials[i].Amplitude * std::exp(-t / partials[i].Tau) * Sin(partials[i].Ratio * hz * t);
  return sum * Smooth(t / attack);
}

}  // namespace

// A warm body (a 700 Hz tone falling to 520 Hz) under a brief 1.75 kHz tick and a breath of
// band-passed noise: reads as a click without the harshness of a raw transient.
AudioClipPtr BtnClick() {
  const std::size_t n = Frames(0.06);
  std::vector<float> x(n);
  Noise noise(11);
  Biquad band = Biquad::BandPass(3200, 1.0);
  double bodyPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double attack = Smooth(t / 0.0005);
    const double tick = 0.55 * Sin(1750 * t) * std::exp(-t / 0.0045) + 0.2 * Sin(2900 * t) * std::exp(-t / 0.0025);
    bodyPhase += (520 + 180 * std::exp(-t / 0.006)) / Rate;
    const double body = 0.35 * Sin(bodyPhase) * std::exp(-t / 0.010);
    const double breath = 0.35 * band.Process(noise.White()) * std::exp(-t / 0.0015);
    x[i] = float(attack * (tick + body) + breath);
  }
  return FinishOneShot("BtnClick", std::move(x), -4.0, 0.01);
}

// Noise through a band-pass sweeping up from 350 Hz to 4 kHz, a darker layer an octave below,
// and a faint rising fifth (C5 and G5) for a soft swell; it drifts from left to right.
AudioClipPtr Transition() {
  const double length = 0.55;
  const std::size_t n = Frames(length);
  Stereo out(n);
  Noise noiseA(21), noiseB(22), noiseC(23);
  Biquad bright, dark, side;
  double tonePhase1 = 0, tonePhase2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double u = t / length;
    const double swell = std::pow(std::sin(Pi * std::pow(u, 1.4)), 2.0);  // peaks about 0.33 s
    const double centre = 350.0 * std::pow(4000.0 / 350.0, std::sin(0.5 * Pi * u));
    if (i % 16 == 0) {
      bright.SetBandPass(centre, 1.4);
      dark.SetBandPass(centre * 0.5, 0.9);
      side.SetBandPass(centre * 1.2, 1.2);
    }
    const double air = (0.8 * bright.Process(noiseA.White()) + 0.5 * dark.Process(noiseB.White())) * swell;
    tonePhase1 += 523.25 * (1 + 0.02 * u) / Rate;
    tonePhase2 += 783.99 * (1 + 0.02 * u) / Rate;
    const double tone = 0.05 * (Sin(tonePhase1) + 0.6 * Sin(tonePhase2)) * std::pow(swell, 1.5);
    const double pan = -0.5 + u;
    out.Add(i, float(air + tone), Pan(pan));
    // A little noise of its own in each side keeps the whoosh wide.
    const float width = float(0.25 * side.Process(noiseC.White()) * swell);
    out.Left[i] += width;
    out.Right[i] -= width;
  }
  return FinishOneShot("Transition", std::move(out), -5.0, 0.03);
}

// G5 C6 E6 G6 C7, 70 ms apart, each a bell (fundamental, octave, twelfth and a glassy
// partial at 5.43×) panned across the field, with one short cross-echo for sparkle.
AudioClipPtr Achievement() {
  const double length = 0.95;
  const std::size_t n = Frames(length);
  Stereo dry(n);
  const double notes[] = {783.99, 1046.50, 1318.51, 1567.98, 2093.00};
  const double pans[] = {-0.35, -0.17, 0.0, 0.17, 0.35};
  for (int k = 0; k < 5; ++k) {
    const double start = 0.07 * k;
    const double tau = k == 4 ? 0.32 : 0.16;
    const Partial partials[] = {{1.0, 1.0, tau}, {2.0, 0.3, tau * 0.5}, {3.01, 0.12, tau * 0.25}, {5.43, 0.05, 0.02}};
    const double level = 0.8 + 0.05 * k;
    const Pan pan(pans[k]);
    for (std::size_t i = Frames(start); i < n; ++i) {
      const double t = TimeOf(i) - start;
      dry.Add(i, float(level * Ring(t, notes[k], partials, 4, 0.0015)), pan);
    }
  }
  Stereo out = dry;
  const std::size_t toLeft = Frames(0.09), toRight = Frames(0.12);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= toLeft) out.Left[i] += 0.25f * dry.Right[i - toLeft];
    if (i >= toRight) out.Right[i] += 0.25f * dry.Left[i - toRight];
  }
  return FinishOneShot("Achievement", std::move(out), -4.0, 0.15);
}

// Two low buzzes, C3 then A2, falling like a "no": a band-limited square-ish tone through a
// 900 Hz low-pass, each with a pitch-dropping thud under it.
AudioClipPtr Error() {
  const double length = 0.42;
  const std::size_t n = Frames(length);
  std::vector<float> buzz(n, 0.0f), thud(n, 0.0f);
  const double starts[] = {0.0, 0.2};
  const double pitches[] = {130.81, 110.0};
  for (int p = 0; p < 2; ++p) {
    double thudPhase = 0;
    for (std::size_t i = Frames(starts[p]); i < n; ++i) {
      const double t = TimeOf(i) - starts[p];
      const double env = Window(t, 0.004, 0.10, 0.04);
      const double f = pitches[p];
      double tone = 0;
      for (int k = 1; k * f < 2500; ++k) tone += (k % 2 ? 1.0 : 0.3) * Sin(k * f * t) / k;
      buzz[i] += float(0.6 * env * tone);
      thudPhase += (55 + 65 * std::exp(-t / 0.02)) / Rate;
      thud[i] += float(0.6 * AttackDecay(t, 0.002, 0.05) * Sin(thudPhase));
    }
  }
  Biquad soften = Biquad::LowPass(900, 0.7071);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = soften.Process(buzz[i]) + thud[i];
  return FinishOneShot("Error", std::move(x), -7.0, 0.02);
}

// The hitch: a falling thud, a dull knock of noise and a ring of six inharmonic steel
// partials; 90 ms later the latch drops with a smaller, higher clack.
AudioClipPtr TrailerAttach() {
  const double length = 0.65;
  const std::size_t n = Frames(length);
  std::vector<float> x(n);
  Noise noise(41), latchNoise(42);
  Biquad knock = Biquad::LowPass(2500, 0.7071);
  Biquad click = Biquad::BandPass(3000, 0.8);
  const Partial steel[] = {{431, 0.45, 0.30}, {1093, 0.30, 0.20}, {1637, 0.22, 0.14},
                           {2291, 0.15, 0.10}, {3119, 0.10, 0.07}, {4027, 0.06, 0.05}};
  const Partial latch[] = {{1870, 0.20, 0.04}, {2650, 0.15, 0.03}, {3400, 0.08, 0.02}};
  const double latchAt = 0.09;
  double thudPhase = 0, latchPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    thudPhase += (55 + 75 * std::exp(-t / 0.03)) / Rate;
    double v = 0.7 * AttackDecay(t, 0.001, 0.07) * Sin(thudPhase);
    v += 0.5 * knock.Process(noise.White()) * AttackDecay(t, 0.0005, 0.012);
    v += Ring(t, 1.0, steel, 6, 0.0005);
    const double tl = t - latchAt;
    const float latchHiss = click.Process(latchNoise.White());
    if (tl >= 0) {
      latchPhase += 160 / Rate;
      v += 0.5 * latchHiss * AttackDecay(tl, 0.0003, 0.004);
      v += Ring(tl, 1.0, latch, 3, 0.0003);
      v += 0.25 * AttackDecay(tl, 0.001, 0.03) * Sin(latchPhase);
    }
    x[i] = float(v);
  }
  return FinishOneShot("TrailerAttach", std::move(x), -3.0, 0.06);
}

// B5 and F#5 alternating, 180 ms each, twice: a soft-edged tone (fundamental with a little
// second and third harmonic), each note faded in and out over 6 ms.
AudioClipPtr Alert() {
  const double note = 0.18;
  const std::size_t n = Frames(4 * note);
  std::vector<float> x(n);
  const double pitches[] = {987.77, 739.99};
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const int k = std::min(3, int(t / note));
    const double tn = t - k * note;
    const double f = pitches[k % 2];
    const double env = Window(tn, 0.006, note - 0.012, 0.006);
    const double tone = Sin(f * tn) + 0.35 * Sin(2 * f * tn) + 0.15 * Sin(3 * f * tn);
    x[i] = float(0.9 * env * tone * (1.0 - 0.15 * t / (4 * note)));
  }
  return FinishOneShot("Alert", std::move(x), -10.5, 0.006);
}

}  // namespace dm::sounds
