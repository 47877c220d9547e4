/*
 * Generates, shapes and finishes the samples that sounds are built from. Envelopes, noise, filters
 * and the sawtooth give one value per call, while the finishing functions take a whole buffer and
 * turn it into an AudioClip. Finishing treats the edges or the mean first and sets the peak last,
 * because the earlier step changes the level. Noise and filters carry state between calls, so
 * samples must pass through them in playing order.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace dm::synth {

// The usual audio-cookbook designs, normalised by a0.
Biquad::Coefficients Biquad::Design(int kind, double hz, double q) {
  // The upper limit stays below half the sample rate, where sin(w) and with it alpha would reach
  // zero and the filter would ring without dying away. The floor on q below avoids a division by
  // zero.
  hz = std::clamp(hz, 5.0, Rate * 0.45);
  const double w = 2.0 * Pi * hz / Rate;
  const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  const double a0 = 1.0 + alpha;
  switch (kind) {
    case 0:  // low-pass
      return {(1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
    case 1:  // high-pass
      return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
    default:  // band-pass, 0 dB peak
      return {alpha / a0, 0.0, -alpha / a0, -2 * cw / a0, (1 - alpha) / a0};
  }
}

namespace {

// The fades come after the filter so that the first and last samples end at exactly zero, whatever
// the filter leaves there. A clip shorter than a fade gets that fade squeezed into its own length.
void RemoveDcAndFade(std::vector<float>& x, double fadeOut) {
  Biquad blocker = Biquad::HighPass(25.0, 0.7071);
  for (float& v : x) v = blocker.Process(v);
  const std::size_t in = std::min(x.size(), Frames(0.001));
  for (std::size_t i = 0; i < in; ++i) x[i] *= float(Smooth(double(i) / double(in)));
  // At least one frame is faded, so even a fadeOut of 0 brings the last sample to zero.
  const std::size_t out = std::min(x.size(), std::max<std::size_t>(1, Frames(fadeOut)));
  for (std::size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= float(Smooth(double(i) / double(out)));
}

void RemoveMean(std::vector<float>& x) {
  if (x.empty()) return;
  double sum = 0;
  for (float v : x) sum += v;
  const float mean = float(sum / double(x.size()));
  for (float& v : x) v -= mean;
}

float Peak(const std::vector<float>& x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

void Scale(std::vector<float>& x, float gain) {
  for (float& v : x) v *= gain;
}

// For example, -3 dB is a level of 0.708, so a peak of 0.5 gives a gain of about 1.416. A silent
// clip gets gain 0 instead of a division by zero.
float PeakGain(float peak, double peakDb) { return peak > 0 ? float(std::pow(10.0, peakDb / 20.0) / peak) : 0.0f; }

std::vector<float> Interleave(const Stereo& s) {
  std::vector<float> out(s.Size() * 2);
  for (std::size_t i = 0; i < s.Size(); ++i) {
    out[2 * i] = s.Left[i];
    out[2 * i + 1] = s.Right[i];
  }
  return out;
}

// The tail every clip shares once its first step (fades or mean) is done: the peak level set
// over every channel, so a stereo clip keeps its balance.
AudioClipPtr SetPeakAndMake(std::string name, std::vector<float> mono, double peakDb) {
  Scale(mono, PeakGain(Peak(mono), peakDb));
  return AudioClip::Create(std::move(name), 1, std::move(mono));
}

AudioClipPtr SetPeakAndMake(std::string name, Stereo& s, double peakDb) {
  const float gain = PeakGain(std::max(Peak(s.Left), Peak(s.Right)), peakDb);
  Scale(s.Left, gain);
  Scale(s.Right, gain);
  return AudioClip::Create(std::move(name), 2, Interleave(s));
}

}  // namespace

double Smooth(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * std::cos(Pi * x);
}

// Both pieces equal 1 at t = attack, so the curve has no jump. With an attack of 0 the middle
// branch is never taken, which avoids dividing by zero.
double AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return Smooth(t / attack);
  return std::exp(-(t - attack) / tau);
}

// With attack 0.1, hold 0.3 and release 0.2, t = 0.5 is halfway through the release and gives
// about 0.5.
double Window(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return Smooth(t / attack);
  if (t < attack + hold) return 1;
  return 1 - Smooth((t - attack - hold) / release);
}

// The state must never be zero, or the shifts would keep it there; the constructor's + 1 makes a
// seed of 0 start from 1.
float Noise::White() {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
  // Keeps the top 53 bits, which a double holds exactly, scales them to 0..2 and shifts them to
  // centre on zero.
  return float(double(r >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

Biquad Biquad::LowPass(double hz, double q) {
  Biquad f;
  f.SetLowPass(hz, q);
  return f;
}
Biquad Biquad::HighPass(double hz, double q) {
  Biquad f;
  f.SetHighPass(hz, q);
  return f;
}
Biquad Biquad::BandPass(double hz, double q) {
  Biquad f;
  f.SetBandPass(hz, q);
  return f;
}

void Biquad::SetLowPass(double hz, double q) { c_ = Design(0, hz, q); }
void Biquad::SetHighPass(double hz, double q) { c_ = Design(1, hz, q); }
void Biquad::SetBandPass(double hz, double q) { c_ = Design(2, hz, q); }

float Biquad::Process(float x) {
  const double y = c_.b0 * x + z1_;
  // This needs the z2_ left by the previous sample, so z1_ must be updated before z2_.
  z1_ = c_.b1 * x - c_.a1 * y + z2_;
  z2_ = c_.b2 * x - c_.a2 * y;
  return float(y);
}

// The coefficient is the share of the gap to the input that each sample closes: 0 at 0 Hz, nearing
// 1 as hz grows.
OnePole::OnePole(double hz) : coefficient_(float(1.0 - std::exp(-2.0 * Pi * hz / Rate))) {}

// hz only decides how many partials fit: 100 Hz with a 1000 Hz limit gives ten. The phase comes
// from cycles, counted in turns. At least the fundamental is always kept, even when hz is above
// maxHz.
float BandLimitedSaw(double cycles, double hz, double maxHz) {
  const int partials = std::max(1, int(maxHz / std::max(hz, 1.0)));
  float sum = 0;
  for (int k = 1; k <= partials; ++k) sum += Sin(cycles * k) / float(k);
  // The full series swings between -π/2 and π/2, so this brings it to about -1..1.
  return sum * float(2.0 / Pi);
}

Pan::Pan(double pan) {
  // Maps -1..1 to a quarter turn, where the squares of cosine and sine add up to 1. A pan of 0
  // gives π/4 and 0.707 on each side; -1 gives all left.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * Pi / 4.0;
  Left = float(std::cos(angle));
  Right = float(std::sin(angle));
}

AudioClipPtr FinishOneShot(std::string name, std::vector<float> mono, double peakDb, double fadeOut) {
  RemoveDcAndFade(mono, fadeOut);
  return SetPeakAndMake(std::move(name), std::move(mono), peakDb);
}

AudioClipPtr FinishOneShot(std::string name, Stereo s, double peakDb, double fadeOut) {
  RemoveDcAndFade(s.Left, fadeOut);
  RemoveDcAndFade(s.Right, fadeOut);
  return SetPeakAndMake(std::move(name), s, peakDb);
}

AudioClipPtr FinishLoop(std::string name, std::vector<float> mono, double peakDb) {
  RemoveMean(mono);
  return SetPeakAndMake(std::move(name), std::move(mono), peakDb);
}

AudioClipPtr FinishLoop(std::string name, Stereo s, double peakDb) {
  RemoveMean(s.Left);
  RemoveMean(s.Right);
  return SetPeakAndMake(std::move(name), s, peakDb);
}

}  // namespace dm::synth
