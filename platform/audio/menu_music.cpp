// The menu's music bed: 24 s, 80 beats a minute, four chords of two bars each
// (Cmaj9, Am9, Fmaj9, G6/9), played by slow detuned pads, a soft bass and an electric-piano
// arpeggio with a ping-pong echo.
//
// The loop must not tick at its seam, so everything is written into a circular buffer: a note
// whose tail runs past the end continues at the start, slow wobbles complete whole cycles in
// 24 s, and the echo is run round the loop twice so its state at the seam is its own.
#include <algorithm>
#include <cmath>

#include "platform/audio/sound_recipes.h"
#include "platform/audio/synth.h"

namespace dm::sounds {
using namespace synth;

namespace {

constexpr double LoopSeconds = 24.0;
constexpr double Beat = 0.75;
constexpr double ChordSeconds = 8 * Beat;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Chord {
  int Bass;
  int Pad[4];
  int Arp[4];
};

const Chord Chords[4] = {
    {48, {55, 59, 62, 64}, {72, 76, 79, 83}},  // Cmaj9
    {45, {55, 59, 60, 64}, {69, 72, 76, 79}},  // Am9
    {41, {57, 60, 64, 67}, {69, 72, 76, 77}},  // Fmaj9
    {43, {57, 59, 62, 64}, {71, 74, 76, 79}},  // G6/9
};

class Loop {
 public:
  Loop() : out_(Frames(LoopSeconds)) {}
  std::size_t Size() const { return out_.Size(); }
  // Frame i of a note that starts at frame `start` of the loop, wrapping round its end.
  void Add(std::size_t start, std::size_t i, float value, Pan pan) { out_.Add(At(start, i), value, pan); }
  void AddLeftRight(std::size_t start, std::size_t i, float left, float right) {
    const std::size_t at = At(start, i);
    out_.Left[at] += left;
    out_.Right[at] += right;
  }
  Stereo& Buffer() { return out_; }

 private:
  std::size_t At(std::size_t start, std::size_t i) const {
    const std::size_t at = start + i;
    return at < out_.Size() ? at : at % out_.Size();
  }
  Stereo out_;
};

// A wobble of `cycles` whole turns per loop, so it meets itself at the seam.
double Lfo(double loopTime, int cycles, double offset) { return Sin(cycles * loopTime / LoopSeconds + offset); }

// Envelope and shimmer change slowly, so they are worked out every ControlFrames and
// interpolated between: the pads are most of the music's cost.
constexpr std::size_t ControlFrames = 32;

void Pad(Loop& loop, double start, double hold, double hz, double level, int voice) {
  const double attack = 1.2, release = 2.5;
  const std::size_t n = Frames(attack + hold + release);
  const std::size_t at = Frames(start);
  auto control = [&](std::size_t i) {
    const double t = TimeOf(i);
    return level * Window(t, attack, hold, release) * (1.0 + 0.07 * Lfo(start + t, 3 + voice, 0.2 * voice));
  };
  double p1 = 0.11 * voice, p2 = 0.37 * voice, p3 = 0.71 * voice, p4 = 0;
  double from = control(0);
  for (std::size_t block = 0; block < n; block += ControlFrames) {
    const double to = control(block + ControlFrames);
    const std::size_t end = std::min(n, block + ControlFrames);
    for (std::size_t i = block; i < end; ++i) {
      const double a = from + (to - from) * double(i - block) / ControlFrames;
      p1 += hz / Rate;
      p2 += hz * 1.0035 / Rate;
      p3 += hz * 0.9966 / Rate;
      p4 += 2 * hz / Rate;
      const double centre = Sin(p1) + 0.12 * Sin(p4);
      // The detuned copies lean apart to widen the pad.
      loop.AddLeftRight(at, i, float(a * (0.7 * centre + 0.8 * Sin(p2)) * 0.6),
                        float(a * (0.7 * centre + 0.8 * Sin(p3)) * 0.6));
    }
    from = to;
  }
}

void Bass(Loop& loop, double start, double hz, double level) {
  const double length = ChordSeconds, release = 0.8;
  const std::size_t n = Frames(length + release);
  const std::size_t at = Frames(start);
  const Pan centre(0.0);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double body = t < length ? Smooth(t / 0.08) * (0.5 + 0.5 * std::exp(-t / 3.0))
                                   : (0.5 + 0.5 * std::exp(-length / 3.0)) * (1 - Smooth((t - length) / release));
    // A softer second strike on the chord's second bar.
    const double restrike = t > 4 * Beat ? 0.25 * AttackDecay(t - 4 * Beat, 0.05, 0.8) : 0.0;
    phase += hz / Rate;
    const double tone = Sin(phase) + 0.25 * Sin(2 * phase) + 0.08 * Sin(3 * phase);
    loop.Add(at, i, float(level * (body + restrike) * tone), centre);
  }
}

// Phase modulation at 1:1 with a decaying index gives the bell-like bite of an electric piano;
// a short partial four octaves up is the tine.
void Piano(Loop& loop, double start, double hz, double velocity, double pan) {
  const std::size_t n = Frames(3.0);
  const std::size_t at = Frames(start);
  const Pan place(pan);
  // Decays as running products: exp(-t/tau) one sample at a time.
  const double bodyStep = std::exp(-1.0 / (0.8 * Rate)), indexStep = std::exp(-1.0 / (0.25 * Rate)),
               tineStep = std::exp(-1.0 / (0.05 * Rate));
  double body = 1.0, index = 1.4, tine = 0.15;
  const std::size_t attack = Frames(0.004);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    double env = body * (1 - Smooth((t - 2.6) / 0.4));
    if (i < attack) env *= Smooth(double(i) / double(attack));
    const double carrier = hz * t;
    const double v = Sin(carrier + index / (2 * Pi) * Sin(carrier)) + tine * Sin(4 * carrier);
    loop.Add(at, i, float(velocity * env * v), place);
    if (i >= attack) body *= bodyStep;
    index *= indexStep;
    tine *= tineStep;
  }
}

// Ping-pong echo of a dotted eighth, written as its taps (each one bounce later, a third as
// loud, the other side) and then darkened, both round the loop.
Stereo Echo(const Stereo& dry) {
  const std::size_t n = dry.Size();
  const std::size_t delay = Frames(0.5625);
  Stereo wet(n);
  double gain = 0.3;
  for (int tap = 1; tap <= 5; ++tap, gain *= 0.35) {
    const bool flip = tap % 2 == 1;
    const std::size_t shift = (tap * delay) % n;
    const std::vector<float>& intoLeft = flip ? dry.Right : dry.Left;
    const std::vector<float>& intoRight = flip ? dry.Left : dry.Right;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = i >= shift ? i - shift : i + n - shift;
      wet.Left[i] += float(gain) * intoLeft[from];
      wet.Right[i] += float(gain) * intoRight[from];
    }
  }
  for (std::vector<float>* side : {&wet.Left, &wet.Right}) {
    OnePole dark(2500);
    for (int pass = 0; pass < 2; ++pass)
      for (float& v : *side) v = dark.Process(v);
  }
  return wet;
}

}  // namespace

AudioClipPtr MenuMusic() {
  Loop pads, bass, keys;
  // Beat by beat: which arpeggio note (4 is the first an octave up, -1 a rest) and how hard.
  const int pattern[8] = {0, 2, 1, 3, 4, 2, -1, 1};
  const double velocity[8] = {0.9, 0.7, 0.75, 0.7, 0.85, 0.65, 0.0, 0.6};
  Noise humanise(131);
  for (int c = 0; c < 4; ++c) {
    const double start = c * ChordSeconds;
    const Chord& chord = Chords[c];
    for (int v = 0; v < 4; ++v) Pad(pads, start, ChordSeconds - 1.2, Hz(chord.Pad[v]), 0.22, v);
    Bass(bass, start, Hz(chord.Bass), 0.4);
    for (int b = 0; b < 8; ++b) {
      const int which = pattern[b];
      if (which < 0) continue;
      const int midi = which == 4 ? chord.Arp[0] + 12 : chord.Arp[which];
      const double swing = 0.012 * humanise.White();
      const double vel = velocity[b] * (1.0 + 0.12 * humanise.White());
      Piano(keys, start + b * Beat + 0.02 + swing, Hz(midi), 0.35 * vel, b % 2 ? 0.3 : -0.3);
    }
    // A quiet pickup note on the half beat before the last bar's end.
    Piano(keys, start + 7.5 * Beat, Hz(chord.Arp[2]), 0.18, 0.15);
  }
  const Stereo echo = Echo(keys.Buffer());
  Stereo mix(pads.Size());
  for (std::size_t i = 0; i < mix.Size(); ++i) {
    mix.Left[i] = pads.Buffer().Left[i] + bass.Buffer().Left[i] + keys.Buffer().Left[i] + echo.Left[i];
    mix.Right[i] = pads.Buffer().Right[i] + bass.Buffer().Right[i] + keys.Buffer().Right[i] + echo.Right[i];
  }
  return FinishLoop("MenuMusic", std::move(mix), -8.0);
}

}  // namespace dm::sounds
