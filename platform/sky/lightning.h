#pragma once
// Lightning for stormy weather: strikes at random intervals, each a burst of one to three
// quick strokes whose light decays within a fraction of a second. The generator is seeded,
// so one seed and one sequence of steps always give the same strikes.
#include <cstdint>
#include <random>

namespace dm {

// A number in [low, high) from the generator's next raw 32-bit output. The sky's draws all go
// through here rather than a standard distribution, whose results differ between standard
// libraries: the same seed gives the same storm and the same weather everywhere.
double UniformFromRaw(std::mt19937& random, double low, double high);

class Lightning {
 public:
  explicit Lightning(std::uint32_t seed = 1) { Reseed(seed); }
  void Reseed(std::uint32_t seed);

  // Moves on by `seconds` with strikes arriving at `perMinute` on average (0: none start;
  // a strike under way still fades out). Returns true when a new strike began in this step.
  bool Advance(double seconds, float perMinute);
  float Flash() const { return flash_; }    // 0 dark .. 1 the brightest stroke
  float StrikePeak() const { return peak_; }  // brightness of the latest strike

 private:
  static constexpr int MaxStrokes = 3;
  void BeginStrike();

  std::mt19937 random_;
  double untilNext_ = 0.0;   // expected strikes still to pass before the next one
  bool waiting_ = false;     // untilNext_ has been drawn
  double sinceStrike_ = 1e9; // seconds since the current strike began
  double strokeStart_[MaxStrokes] = {};
  float strokePeak_[MaxStrokes] = {};
  int strokeCount_ = 0;
  float flash_ = 0.0f;
  float peak_ = 0.0f;
};

}  // namespace dm
