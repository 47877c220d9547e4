#pragma once
// The project-wide tween defaults. A tween takes them when it is created; its own SetEase and
// SetUpdate override them for that tween alone.
#include <cstdint>

#include "platform/tween/ease.h"

namespace dm {

// Which clock a tween advances by: game time stands still at time scale 0 (a paused
// drive); real time does not.
enum class TweenClock : std::uint8_t { Game, Real };

struct TweenSettings {
  Ease DefaultEase = Ease::OutQuad;
  TweenClock DefaultClock = TweenClock::Game;

  // The project's settings: what Tweens::Init() and a TweenSystem built without settings
  // take. Set them at start-up, before the first engine's tweens are created.
  static TweenSettings& Project();
};

}  // namespace dm
