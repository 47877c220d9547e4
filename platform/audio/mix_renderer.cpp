/*
 * Turns a stream of mix commands into blocks of limited stereo samples. Commands only edit the
 * voice table and the group gains; the next block notices any change of target gain and ramps
 * towards it, so a stop takes effect through rendering and not at once. Each block is cleared,
 * every voice adds itself to it, and the limiter runs last on the sum. A voice that ends leaves
 * the table and its clip moves to the retired list, which the owner has to drain.
 */
#include "platform/audio/mix_renderer.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

// The limiter leaves everything below this untouched.
constexpr float LimiterKnee = 0.85f;

// Written as a greater-than test so that NaN, like a negative volume, becomes silence.
float SaneVolume(float volume) { return volume > 0.0f ? volume : 0.0f; }
int SaneGroup(int group) { return group >= 0 && group < AudioMixer::MaxGroups ? group : 0; }

}  // namespace

MixRenderer::MixRenderer(std::size_t voiceCapacity) {
  // The reserved capacity doubles as the voice limit: Start refuses a voice at that size, so the
  // table never reallocates.
  voices_.reserve(std::max<std::size_t>(1, voiceCapacity));
  retired_.reserve(voices_.capacity() * 2);
  groupGain_.fill(1.0f);
}

MixRenderer::Voice* MixRenderer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.Id == id) return &v;
  return nullptr;
}

void MixRenderer::Apply(const MixCommand& c) {
  switch (c.Type) {
    case MixCommand::Kind::Start: {
      // An id still fading out counts as taken, so a Start that reuses it is ignored.
      if (!c.Clip || c.Clip->FrameCount() == 0 || c.Voice == 0 || Find(c.Voice)) return;
      // A full table drops the newest sound rather than cutting one that is already heard.
      if (voices_.size() == voices_.capacity()) return;
      Voice v;
      v.Id = c.Voice;
      v.Clip = c.Clip;
      // The empty-clip check above keeps the upper bound from going below zero. With 100 frames, a
      // position of 250 starts at 99.
      v.Position = std::clamp(c.Position, 0.0, double(c.Clip->FrameCount() - 1));
      v.Volume = SaneVolume(c.Volume);
      v.Pitch = ClampPitch(c.Pitch);
      v.Loop = c.Loop;
      v.Group = SaneGroup(c.Group);
      voices_.push_back(std::move(v));
      return;
    }
    case MixCommand::Kind::Stop:
      if (Voice* v = Find(c.Voice)) v->Stopping = true;
      return;
    case MixCommand::Kind::Update:
      if (Voice* v = Find(c.Voice)) {
        v->Volume = SaneVolume(c.Volume);
        v->Pitch = ClampPitch(c.Pitch);
        v->Loop = c.Loop;
        v->Group = SaneGroup(c.Group);
      }
      return;
    case MixCommand::Kind::SetGroupGain:
      // A bad group is ignored here, not mapped to 0, or it would change the gain of group 0's
      // voices.
      if (c.Group >= 0 && c.Group < AudioMixer::MaxGroups) groupGain_[std::size_t(c.Group)] = SaneVolume(c.Volume);
      return;
    case MixCommand::Kind::StopAll:
      for (Voice& v : voices_) v.Stopping = true;
      return;
  }
}

void MixRenderer::Render(float* out, std::size_t frames) {
  std::fill(out, out + frames * Channels, 0.0f);
  for (std::size_t i = 0; i < voices_.size();) {
    if (RenderVoice(voices_[i], out, frames)) {
      ++i;
      continue;
    }
    Retire(voices_[i]);
    // The last voice fills the gap and i stays put, so the moved voice is still rendered in this
    // block.
    if (i + 1 != voices_.size()) voices_[i] = std::move(voices_.back());
    voices_.pop_back();
  }
  for (std::size_t k = 0; k < frames * Channels; ++k) out[k] = SoftLimit(out[k]);
}

bool MixRenderer::RenderVoice(Voice& v, float* out, std::size_t frames) {
  const AudioClip& clip = *v.Clip;
  const std::size_t count = clip.FrameCount();
  const double end = double(count);
  const float* data = clip.Samples().data();
  const bool stereo = clip.Channels() == 2;

  const float desired = v.Stopping ? 0.0f : v.Volume * groupGain_[std::size_t(v.Group)];
  // The ramp starts from the gain reached so far, so a change in mid-ramp bends the line without a
  // jump.
  if (desired != v.RampTarget) {
    v.RampTarget = desired;
    v.RampLeft = RampFrames;
    v.RampStep = (desired - v.Gain) / float(RampFrames);
  }

  // The voice's state lives in locals for the loop: writes to `out` could otherwise alias it
  // and force every field back to memory on every sample.
  double position = v.Position;
  float gain = v.Gain;
  int rampLeft = v.RampLeft;
  const float rampStep = v.RampStep, rampTarget = v.RampTarget;
  const double pitch = double(v.Pitch);
  const bool loop = v.Loop;
  const bool stopping = v.Stopping;
  // A clip that ends on its own fades over its last RampFrames of output.
  const double fadeFrom = end - RampFrames * pitch;
  const double fadeScale = 1.0 / (RampFrames * pitch);
  bool alive = true;

  for (std::size_t f = 0; f < frames; ++f) {
    if (stopping && rampLeft == 0) {
      alive = false;
      break;
    }
    if (position >= end) {
      if (!loop) {
        alive = false;
        break;
      }
      // One step can pass a short loop's end more than once: in a 3-frame clip, 2 + 8 = 10 wraps
      // to 1.
      position = std::fmod(position, end);
    }
    if (rampLeft > 0) {
      gain += rampStep;
      // Landing on the target itself discards the rounding error of the summed steps.
      if (--rampLeft == 0) gain = rampTarget;
    }
    const std::size_t i0 = std::size_t(position);
    const float frac = float(position - double(i0));
    std::size_t i1 = i0 + 1;
    if (i1 >= count) i1 = loop ? 0 : i0;
    float left, right;
    if (stereo) {
      left = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * frac;
      right = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * frac;
    } else {
      left = right = data[i0] + (data[i1] - data[i0]) * frac;
    }
    float g = gain;
    // At pitch 2 a 1000-frame clip fades from 520, and at 760 the factor is 240 / 480 = 0.5.
    if (!loop && position > fadeFrom) g *= float((end - position) * fadeScale);
    out[2 * f] += left * g;
    out[2 * f + 1] += right * g;
    position += pitch;
  }
  v.Position = position;
  v.Gain = gain;
  v.RampLeft = rampLeft;
  // A fade that finishes on the block's last frame ends the voice now, not one block later.
  return alive && !(stopping && rampLeft == 0);
}

void MixRenderer::Retire(Voice& voice) {
  // Past the reserved room the clip is let go here; only a flood of ended voices gets there.
  if (retired_.size() < retired_.capacity())
    retired_.push_back(std::move(voice.Clip));
  else
    voice.Clip.reset();
}

float MixRenderer::SoftLimit(float x) {
  const float a = std::fabs(x);
  if (a <= LimiterKnee) return x;
  constexpr float room = 1.0f - LimiterKnee;
  // The curve leaves the knee at slope 1 and levels off towards 1: an input of 1.0 gives about
  // 0.964.
  return std::copysign(LimiterKnee + room * std::tanh((a - LimiterKnee) / room), x);
}

}  // namespace dm
