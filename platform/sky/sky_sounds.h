#pragma once
// The sky's own sounds, synthesised once and shared: a seamless loop of steady rain and a
// thunder roll. Both are made from seeded noise, so every build makes the same samples.
#include "platform/audio/audio_clip.h"

namespace dm::sky_sounds {

AudioClipPtr RainLoop();  // 4 s of rain on open ground, looping without a seam
AudioClipPtr Thunder();   // a crack and a long low roll, about 5 s

}  // namespace dm::sky_sounds
