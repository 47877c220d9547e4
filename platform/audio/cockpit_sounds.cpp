// The cab's sounds: engine, horn, belt, hand brake, indicator, reversing beeper. The vehicle
// scales the hum's pitch with engine speed, so the hum is built at idle: a six-cylinder
// four-stroke at 800 rpm fires 40 times a second.
#include <cmath>

#include "platform/audio/sound_recipes.h"
#include "platform/audio/synth.h"

namespace dm::sounds {
using namespace synth;

namespace {

constexpr double IdleFiringHz = 40.0;

// The cab and exhaust colour the engine's harmonics: a boom near 120 Hz, a body near 330 Hz
// and a rasp near 720 Hz.
double EngineResonance(double hz) {
  auto bump = [hz](double centre, double width) { return std::exp(-std::pow((hz - centre) / width, 2.0)); };
  return 1.0 + 1.8 * bump(120, 50) + 1.2 * bump(330, 90) + 0.6 * bump(720, 150);
}

constexpr int MaxOrders = 72;

// The weight of each half order of the firing rate (index h is order h/2, up to 1.5 kHz).
// Half orders carry the small cylinder-to-cylinder differences that make it a diesel.
struct EngineWeights {
  explicit EngineWeights(double firingHz) {
    Orders = std::min(MaxOrders, int(1500.0 / firingHz) * 2);
    for (int h = 1; h <= Orders; ++h)
      Weight[h] = (h % 2 == 0 ? 1.0 : 0.18) * EngineResonance(0.5 * h * firingHz) / std::pow(0.5 * h, 0.7);
  }
  int Orders;
  double Weight[MaxOrders + 1] = {};
};

// One sample of engine tone at `cycles` of the firing phase.
double EngineTone(double cycles, const EngineWeights& w, const double* phases) {
  double sum = 0;
  for (int h = 1; h <= w.Orders; ++h) sum += w.Weight[h] * Sin(0.5 * h * cycles + phases[h]);
  return sum;
}

std::vector<double> EnginePhases() {
  std::vector<double> phases(80);
  Noise noise(71);
  for (double& p : phases) p = 0.5 + 0.5 * noise.White();
  return phases;
}

// Two (or one) band-limited sawtooth reeds through the horn's bell: the body of a horn.
std::vector<float> HornVoice(double length, double lowHz, double highHz, std::uint64_t seed) {
  const std::size_t n = Frames(length);
  std::vector<float> raw(n);
  double p1 = 0, p2 = 0;
  Noise noise(seed);
  OnePole flutter(30);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double settle = 1.0 + 0.03 * std::exp(-t / 0.02);  // the reed pulls into pitch
    p1 += lowHz * settle / Rate;
    p2 += highHz * settle / Rate;
    const double rough = 1.0 + 0.05 * Sin(31 * t) + 0.3 * flutter.Process(noise.White());
    const double env = Window(t, 0.012, length - 0.07, 0.055);
    raw[i] = float(env * rough * 0.5 * (BandLimitedSaw(p1, lowHz, 5000) + BandLimitedSaw(p2, highHz, 5000)));
  }
  Biquad low = Biquad::HighPass(180, 0.7071);
  Biquad body = Biquad::LowPass(3500, 0.7071);
  Biquad bell = Biquad::BandPass(1800, 1.2);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float v = low.Process(raw[i]);
    x[i] = body.Process(v) + 0.5f * bell.Process(v);
  }
  return x;
}

double Chime(double t, double hz) {
  if (t < 0) return 0;
  return Smooth(t / 0.002) * (std::exp(-t / 0.45) * Sin(hz * t) + 0.25 * std::exp(-t / 0.2) * Sin(2 * hz * t) +
                              0.1 * std::exp(-t / 0.08) * Sin(3 * hz * t) + 0.08 * std::exp(-t / 0.02) * Sin(4.2 * hz * t));
}

}  // namespace

// Harmonics of 40 Hz shaped by the cab's resonances, plus low rumble noise pulsed at the
// firing rate and a slow breath in level. Every component repeats within the 2 s loop.
AudioClipPtr EngineHum() {
  const double length = 2.0;
  const std::size_t n = Frames(length);
  const std::vector<double> phases = EnginePhases();
  std::vector<float> noise(n);
  Noise source(72);
  for (float& v : noise) v = source.White();
  noise = FilterCircular(noise, Biquad::LowPass(400, 0.7071));
  const EngineWeights weights(IdleFiringHz);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double firing = IdleFiringHz * t;
    const double pulse = 0.4 + 0.6 * std::pow(0.5 + 0.5 * Sin(firing + 0.25), 3.0);
    const double breath = 1.0 + 0.03 * Sin(t / length);
    x[i] = float(breath * (0.12 * EngineTone(firing, weights, phases.data()) + 1.2 * noise[i] * pulse));
  }
  return FinishLoop("EngineHum", std::move(x), -6.0);
}

// 0 to 0.95 s the starter whines and the engine turns over on compression (about 8.5 beats a
// second); then it catches, flares to 1350 rpm and settles to an 800 rpm idle that fades for
// the hum to take over.
AudioClipPtr EngineStart() {
  const double length = 2.3, catchAt = 0.95;
  const std::size_t n = Frames(length);
  const std::vector<double> phases = EnginePhases();
  std::vector<float> x(n);
  Noise source(73);
  Biquad rumble = Biquad::LowPass(450, 0.7071);
  double firingCycles = 0, starterCycles = 0;
  EngineWeights weights(IdleFiringHz);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    double rpm;
    if (t < catchAt) {
      rpm = 170 + 15 * std::sin(2 * Pi * 1.3 * t);
    } else if (t < 1.3) {
      rpm = 170 + (1350 - 170) * Smooth((t - catchAt) / 0.35);
    } else {
      rpm = 800 + 550 * std::exp(-(t - 1.3) / 0.18);
    }
    const double firingHz = rpm / 20.0;  // six cylinders, every other turn
    if (i % 64 == 0) weights = EngineWeights(firingHz);
    firingCycles += firingHz / Rate;
    const double starterHz = 160 + 25 * std::min(1.0, t / catchAt);
    starterCycles += starterHz / Rate;
    const double starterLevel = 1.0 - Smooth((t - catchAt) / 0.12);
    const double compression = std::pow(0.5 + 0.5 * Sin(firingCycles), 2.0);
    const double starter = starterLevel * (0.3 + 0.7 * compression) *
                           (Sin(starterCycles) + 0.4 * Sin(2 * starterCycles) + 0.2 * Sin(3 * starterCycles));
    const double running = t < catchAt ? 0.35 : 0.35 + 0.65 * Smooth((t - catchAt) / 0.2);
    const double level = running * (t < 1.3 ? 1.0 : 0.75 + 0.25 * std::exp(-(t - 1.3) / 0.25));
    const double pulse = 0.4 + 0.6 * std::pow(0.5 + 0.5 * Sin(firingCycles + 0.25), 3.0);
    const double engine = level * (0.12 * EngineTone(firingCycles, weights, phases.data()) +
                                   1.2 * rumble.Process(source.White()) * pulse);
    x[i] = float(0.25 * starter + engine);
  }
  return FinishOneShot("EngineStart", std::move(x), -4.0, 0.4);
}

AudioClipPtr Horn() { return FinishOneShot("Horn", HornVoice(0.85, 329.63, 415.30, 81), -3.0, 0.01); }

AudioClipPtr HornLow() { return FinishOneShot("HornLow", HornVoice(1.0, 233.08, 293.66, 82), -3.0, 0.01); }

// A5 then F5: the gentle two-note chime of a dashboard.
AudioClipPtr SeatBeltWarning() {
  const std::size_t n = Frames(1.3);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    x[i] = float(Chime(t, 880.0) + 0.9 * Chime(t - 0.33, 698.46));
  }
  return FinishOneShot("SeatBeltWarning", std::move(x), -8.5, 0.2);
}

// Tongue into buckle: two quick metallic clicks, the second brighter.
AudioClipPtr SeatBeltFastened() {
  const std::size_t n = Frames(0.16);
  std::vector<float> x(n);
  Noise noise(91);
  Biquad first = Biquad::BandPass(3000, 2.0), second = Biquad::BandPass(4200, 2.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const float white = noise.White();
    double v = 0.6 * first.Process(white) * AttackDecay(t, 0.0003, 0.003) +
               0.4 * AttackDecay(t, 0.0003, 0.012) * Sin(2400 * t) + 0.3 * AttackDecay(t, 0.0005, 0.02) * Sin(1200 * t);
    const double t2 = t - 0.05;
    if (t2 >= 0)
      v += 0.5 * second.Process(white) * AttackDecay(t2, 0.0003, 0.003) +
           0.35 * AttackDecay(t2, 0.0003, 0.01) * Sin(3100 * t2) + 0.2 * AttackDecay(t2, 0.0005, 0.015) * Sin(1500 * t2);
    x[i] = float(v);
  }
  return FinishOneShot("SeatBeltFastened", std::move(x), -6.0, 0.01);
}

// The lever's clack, then a bright "pssht" of air: noise high-passed at 1.2 kHz and centred
// near 4.5 kHz, quick to rise and dying away over half a second.
AudioClipPtr HandBrake() {
  const std::size_t n = Frames(0.7);
  std::vector<float> x(n);
  Noise noise(101), clackNoise(102);
  Biquad high = Biquad::HighPass(1200, 0.7071), air = Biquad::BandPass(4500, 0.7);
  Biquad clack = Biquad::BandPass(2000, 1.5);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    double v = 0.5 * AttackDecay(t, 0.001, 0.02) * Sin(180 * t) +
               0.4 * clack.Process(clackNoise.White()) * AttackDecay(t, 0.0003, 0.005);
    const double th = t - 0.02;
    const float hiss = air.Process(high.Process(noise.White()));
    if (th >= 0) v += 1.8 * hiss * AttackDecay(th, 0.01, 0.16);
    x[i] = float(v);
  }
  return FinishOneShot("HandBrake", std::move(x), -6.0, 0.1);
}

// A thunk as the valve opens, then a long, lower sigh of air whose colour falls from 3.2 to
// 2.2 kHz as the pressure goes.
AudioClipPtr HandBrakePressure() {
  const double length = 1.0;
  const std::size_t n = Frames(length);
  std::vector<float> x(n);
  Noise noise(111);
  Biquad air, top = Biquad::LowPass(7000, 0.7071);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    if (i % 16 == 0) air.SetBandPass(3200 - 1000 * t / length, 0.6);
    const double env = t < 0.275 ? Smooth(t / 0.025) : std::exp(-(t - 0.275) / 0.25);
    double v = 0.6 * AttackDecay(t, 0.002, 0.04) * Sin(110 * t);
    v += 0.9 * top.Process(air.Process(noise.White())) * env;
    x[i] = float(v);
  }
  return FinishOneShot("HandBrakePressure", std::move(x), -6.0, 0.1);
}

// The relay: a ring at 1.25 kHz and 3.3 kHz over a small 420 Hz knock, 50 ms in all.
AudioClipPtr IndicatorTick() {
  const std::size_t n = Frames(0.05);
  std::vector<float> x(n);
  Noise noise(121);
  Biquad band = Biquad::BandPass(2400, 3.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    x[i] = float(0.5 * band.Process(noise.White()) * AttackDecay(t, 0.0002, 0.002) +
                 0.5 * AttackDecay(t, 0.0003, 0.006) * Sin(1250 * t) + 0.3 * AttackDecay(t, 0.0003, 0.004) * Sin(3300 * t) +
                 0.25 * AttackDecay(t, 0.0005, 0.01) * Sin(420 * t));
  }
  return FinishOneShot("IndicatorTick", std::move(x), -8.0, 0.01);
}

// Three trumpets on one air tank (a D minor triad high up), swelling in as the valve opens and
// sagging a little in pitch as the tank's pressure drops over 1.3 s.
AudioClipPtr HornAir() {
  const double length = 1.3;
  const std::size_t n = Frames(length);
  const double notes[] = {293.66, 349.23, 440.0};
  std::vector<float> raw(n, 0.0f);
  double phases[3] = {0, 0, 0};
  Noise noise(83);
  OnePole flutter(25);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double sag = 1.0 - 0.012 * t / length;
    const double rough = 1.0 + 0.25 * flutter.Process(noise.White());
    double v = 0;
    for (int k = 0; k < 3; ++k) {
      phases[k] += notes[k] * sag / Rate;
      v += BandLimitedSaw(phases[k], notes[k], 6000);
    }
    raw[i] = float(Window(t, 0.05, length - 0.17, 0.12) * rough * v / 3.0);
  }
  Biquad low = Biquad::HighPass(220, 0.7071), bell = Biquad::BandPass(1400, 0.9), top = Biquad::LowPass(5000, 0.7071);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float v = low.Process(raw[i]);
    x[i] = top.Process(v + 0.8f * bell.Process(v));
  }
  return FinishOneShot("HornAir", std::move(x), -3.0, 0.02);
}

// A piezo buzzer's three quick beeps at 2.4 kHz (odd harmonics: a hard, square-ish edge that
// cuts through the engine), each 110 ms with 70 ms between.
AudioClipPtr FuelAlarm() {
  const double beep = 0.11, gap = 0.07;
  const std::size_t n = Frames(3 * beep + 2 * gap + 0.02);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double inBeep = std::fmod(t, beep + gap);
    if (t > 3 * (beep + gap) || inBeep > beep) continue;
    const double env = Window(inBeep, 0.003, beep - 0.009, 0.006);
    x[i] = float(env * (Sin(2400 * t) + 0.33 * Sin(7200 * t) + 0.2 * Sin(12000 * t)));
  }
  return FinishOneShot("FuelAlarm", std::move(x), -6.0, 0.005);
}

AudioClipPtr ReverseBeep() {
  const std::size_t n = Frames(1.0);
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    x[i] = float(Window(t, 0.008, 0.484, 0.008) * (Sin(1150 * t) + 0.2 * Sin(3450 * t)));
  }
  return FinishLoop("ReverseBeep", std::move(x), -14.0);
}

}  // namespace dm::sounds
