#pragma once
// Spoken clips made at build time (tools/voice/make_weather_voice speaks them with espeak-ng)
// and read from WAV files when first asked for. They are found in $DUNMARROW_VOICE, else in the
// voice folder beside the installed assets, else in the build's own voice folder. A clip whose
// file is missing (a build without espeak-ng) gives nullptr and one warning naming the file;
// the game goes on without the voice.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace dm {

class VoiceClips {
 public:
  // The clip, resampled to the mixer's rate and coloured like a radio broadcast, or nullptr.
  static AudioClipPtr Get(std::string_view name);
  static bool Has(std::string_view name);
  static std::filesystem::path Folder();
};

// The weather report for a sky: "Weather" + the preset's name without spaces + the time of day
// the hour falls in: "Sunrise" from 5 to 10, "Noon" to 16, "Sunset" to 20, "Night" otherwise
// ("Light Rain" at 24 → "WeatherLightRainNight").
std::string WeatherReportClipName(std::string_view preset, float hours);

}  // namespace dm
