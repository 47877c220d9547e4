#pragma once
// The sound of the sky: rain whose loudness follows the rain that shows, and a roll of thunder
// after each lightning strike, later and softer the further off the strike was. Put it on any
// object of a scene that has a sky; it plays into the mixer's "Sfx" group.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class AudioSource;

class SkyAmbience final : public Component {
 public:
  float RainVolume = 0.55f;     // at the heaviest rain
  float ThunderVolume = 0.9f;   // for the brightest strike

  void OnCreate() override;
  void OnFrame() override;

  AudioSource* RainSource() const { return rain_.Get(); }
  AudioSource* ThunderSource() const { return thunder_.Get(); }
  std::size_t PendingThunder() const { return pending_.size(); }

 private:
  struct Roll {
    double Due;    // game time
    float Volume;
  };
  void Listen();
  void Strike(float brightness);

  ComponentHandle<AudioSource> rain_;
  ComponentHandle<AudioSource> thunder_;
  std::vector<Roll> pending_;
  float shownRain_ = 0.0f;
  std::uint64_t listeningTo_ = 0;  // id of the sky component whose strikes reach us
  unsigned strikes_ = 0;
};

}  // namespace dm
