#pragma once
// Building blocks for the game's sounds, made at load time: a table sine, seeded noise,
// biquad filters, envelopes, equal-power panning and the finishing steps every clip takes
// (no DC, soft edges, a set peak level). Everything here is deterministic: the same build
// makes the same samples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm::synth {

constexpr double Rate = AudioClip::SampleRate;
constexpr double Pi = 3.14159265358979323846;

inline std::size_t Frames(double seconds) { return seconds > 0 ? std::size_t(seconds * Rate + 0.5) : 0; }
inline double TimeOf(std::size_t frame) { return double(frame) / Rate; }

namespace detail {
constexpr int SineTableBits = 12;
constexpr int SineTableSize = 1 << SineTableBits;

// sin(x) for |x| <= π by its Taylor series, good to double precision: lets the table be built
// by the compiler.
constexpr double TaylorSin(double x) {
  double term = x, sum = x;
  for (int k = 1; k < 30; ++k) {
    term *= -x * x / double((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

struct SineTableData {
  float Values[SineTableSize + 1];
  constexpr SineTableData() : Values() {
    for (int i = 0; i <= SineTableSize; ++i) Values[i] = float(TaylorSin(2.0 * Pi * i / SineTableSize - Pi));
  }
};
// Holds sin from -π to π, so entry i is sin(2π·i/size) negated.
inline constexpr SineTableData SineTable{};
}  // namespace detail

// sin(2π·cycles), from a table: errors near 3e-7, far below hearing, and cheap enough to build
// many-partial sounds at load time. |cycles| must stay below 2^31.
inline float Sin(double cycles) {
  constexpr int fracBits = 32 - detail::SineTableBits;
  // The phase as a 32-bit fraction of a turn; the integer wrap is the modulo.
  const auto phase = static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * 4294967296.0));
  const std::uint32_t i = phase >> fracBits;
  const float f = float(phase & ((1u << fracBits) - 1)) * (1.0f / float(1u << fracBits));
  const float* t = detail::SineTable.Values;
  return -(t[i] + (t[i + 1] - t[i]) * f);
}

// Raised-cosine step: 0 at x ≤ 0, 1 at x ≥ 1, smooth between.
double Smooth(double x);
// Fades in over `attack` seconds (raised cosine), then decays with time constant `tau`.
double AttackDecay(double t, double attack, double tau);
// Raised-cosine fade in over `attack`, level 1 until attack + hold, fade out over `release`.
double Window(double t, double attack, double hold, double release);

// Uniform white noise in [-1, 1) from a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float White();

 private:
  std::uint64_t state_;
};

// A second-order filter (transposed direct form II). The setters keep the state, so a filter
// can sweep while it runs.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q);
  static Biquad HighPass(double hz, double q);
  static Biquad BandPass(double hz, double q);  // 0 dB at the centre
  void SetLowPass(double hz, double q);
  void SetHighPass(double hz, double q);
  void SetBandPass(double hz, double q);
  float Process(float x);

 private:
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  };
  static Coefficients Design(int kind, double hz, double q);

  Coefficients c_;
  double z1_ = 0, z2_ = 0;
};

// One-pole low-pass, for smoothing and darkening.
class OnePole {
 public:
  explicit OnePole(double hz);
  float Process(float x) { return state_ += coefficient_ * (x - state_); }

 private:
  float coefficient_;
  float state_ = 0.0f;
};

// Runs a filter over a loop twice and keeps the second pass, so its state at the seam is the
// state the loop's own end leaves: the filtered loop stays seamless. Both passes read `x`.
template <class Filter>
std::vector<float> FilterCircular(const std::vector<float>& x, Filter filter) {
  std::vector<float> y(x.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = filter.Process(x[i]);
  return y;
}

// Sum of sine partials approaching a sawtooth, stopping below `maxHz` so nothing aliases.
float BandLimitedSaw(double cycles, double hz, double maxHz);

// A place between the speakers: -1 left .. 1 right, equal power (a centred sound is 3 dB down
// in each side).
struct Pan {
  explicit Pan(double pan);
  float Left, Right;
};

struct Stereo {
  std::vector<float> Left, Right;
  explicit Stereo(std::size_t frames) : Left(frames, 0.0f), Right(frames, 0.0f) {}
  std::size_t Size() const { return Left.size(); }
  void Add(std::size_t frame, float value, Pan pan) {
    Left[frame] += value * pan.Left;
    Right[frame] += value * pan.Right;
  }
};

// A one-shot: DC blocked, 1 ms fade in, `fadeOut` seconds fade out, peak set to `peakDb`.
AudioClipPtr FinishOneShot(std::string name, std::vector<float> mono, double peakDb, double fadeOut = 0.008);
AudioClipPtr FinishOneShot(std::string name, Stereo stereo, double peakDb, double fadeOut = 0.008);
// A loop: its mean taken out (a filter would break the seam) and peak set; the samples are
// expected to run on from the last into the first.
AudioClipPtr FinishLoop(std::string name, std::vector<float> mono, double peakDb);
AudioClipPtr FinishLoop(std::string name, Stereo stereo, double peakDb);

}  // namespace dm::synth
