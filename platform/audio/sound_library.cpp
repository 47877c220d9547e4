/*
 * Serves sounds by name from a fixed table, making each one on its first request and handing the
 * same shared clip to later callers. A table entry and its slot share one index, which is how a
 * name leads to its cached clip. Names outside the table go on to VoiceClips, which keeps its own
 * cache.
 */
#include "platform/audio/sound_library.h"

#include <iterator>
#include <mutex>
#include <string>

#include "platform/audio/sound_recipes.h"
#include "platform/audio/voice_clips.h"
#include "platform/engine/log.h"

namespace dm {
namespace {

struct Entry {
  std::string_view Name;
  AudioClipPtr (*Make)();
  bool Loop;
};

// An entry's position picks its slot, so rows can be reordered or added with no other change here.
// Names must stay unique, since FindEntry returns the first match.
constexpr Entry Entries[] = {
    {"BtnClick", &sounds::BtnClick, false},
    {"Transition", &sounds::Transition, false},
    {"Achievement", &sounds::Achievement, false},
    {"Error", &sounds::Error, false},
    {"TrailerAttach", &sounds::TrailerAttach, false},
    {"Alert", &sounds::Alert, false},
    {"MenuMusic", &sounds::MenuMusic, true},
    {"EngineHum", &sounds::EngineHum, true},
    {"EngineStart", &sounds::EngineStart, false},
    {"Horn", &sounds::Horn, false},
    {"HornLow", &sounds::HornLow, false},
    {"SeatBeltWarning", &sounds::SeatBeltWarning, false},
    {"SeatBeltFastened", &sounds::SeatBeltFastened, false},
    {"HandBrake", &sounds::HandBrake, false},
    {"HandBrakePressure", &sounds::HandBrakePressure, false},
    {"IndicatorTick", &sounds::IndicatorTick, false},
    {"ReverseBeep", &sounds::ReverseBeep, true},
    {"HornAir", &sounds::HornAir, false},
    {"FuelAlarm", &sounds::FuelAlarm, false},
    {"PropKnock", &sounds::PropKnock, false},
    {"Crash", &sounds::Crash, false},
};

struct Slot {
  std::once_flag Once;
  AudioClipPtr Clip;
};
// Constant-initialised, so a Get from another file's static set-up finds it ready.
constinit Slot Made[std::size(Entries)];

const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Entries)
    if (e.Name == name) return &e;
  return nullptr;
}

}  // namespace

AudioClipPtr SoundLibrary::Get(std::string_view name) {
  const Entry* entry = FindEntry(name);
  // Spoken clips live in files; a missing one is reported there.
  if (!entry && (name.starts_with("Weather") || VoiceClips::Has(name))) return VoiceClips::Get(name);
  if (!entry) {
    std::string known;
    for (const Entry& e : Entries) known += (known.empty() ? "" : ", ") + std::string(e.Name);
    Log::Warning("audio", "no sound named \"" + std::string(name) + "\" in the library (known: " + known + ")");
    return nullptr;
  }
  // One gate per sound: each is still made exactly once, but a game-thread Get of a quick
  // sound never waits while the preloading thread makes the music.
  Slot& slot = Made[std::size_t(entry - Entries)];
  // Threads asking for the same sound wait here until Make returns. If Make throws, the flag stays
  // unset and the next Get tries again. Nothing writes Clip afterwards, so the read below needs no
  // lock.
  std::call_once(slot.Once, [&] { slot.Clip = entry->Make(); });
  return slot.Clip;
}

bool SoundLibrary::Has(std::string_view name) { return FindEntry(name) != nullptr || VoiceClips::Has(name); }

// Lists table sounds only, not spoken clips. The views point at string literals, so they stay
// valid for the whole run.
const std::vector<std::string_view>& SoundLibrary::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const Entry& e : Entries) out.push_back(e.Name);
    return out;
  }();
  return names;
}

// Spoken clips and unknown names have no entry and so count as one-shots.
bool SoundLibrary::IsLoop(std::string_view name) {
  const Entry* entry = FindEntry(name);
  return entry && entry->Loop;
}

}  // namespace dm
