#pragma once
// The game's sounds by name, synthesised the first time each is asked for and shared from then
// on (so asking is cheap, and every source playing "BtnClick" plays the same clip).
//
// Interface: "BtnClick", "Transition", "Achievement", "Error", "TrailerAttach", "Alert".
// Music: "MenuMusic" (a seamless loop). The cab: "EngineHum" (a loop at idle, pitched up with
// engine speed), "EngineStart", "Horn", "HornLow", "SeatBeltWarning", "SeatBeltFastened",
// "HandBrake", "HandBrakePressure", "IndicatorTick", "ReverseBeep" (a loop), "HornAir", "FuelAlarm".
// Spoken: "WeatherMale" and "Weather<Preset><Time>" (voice_clips.h), read from the files made
// at build time; Has is true only for those whose file is there. The truck meeting
// the world: "PropKnock" (a light prop knocked aside), "Crash" (a hard obstacle hit).
// A clip's name is the name it is asked for by.
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm {

class SoundLibrary {
 public:
  // nullptr, with a warning naming the known sounds, for a name that is not one of them.
  static AudioClipPtr Get(std::string_view name);
  static bool Has(std::string_view name);
  static const std::vector<std::string_view>& Names();
  // Whether a sound is meant to be played with Loop set.
  static bool IsLoop(std::string_view name);
};

}  // namespace dm
