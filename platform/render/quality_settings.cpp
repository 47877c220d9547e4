/*
 * Holds one engine's graphics quality values and tells listeners when they change. The state is
 * created in the engine's services on first use, and the getters for current values read from
 * there. Single-field setters go through Assign, while a level switch replaces the whole set; both
 * end in Changed, which raises the revision and then calls the listeners. The level table itself
 * is never modified, as overrides go to the state's own copy.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {
namespace {

// Levels 0, 2, 3 and 5 are the ones the settings screen's profiles choose; 1 and 4 sit between.
const std::array<QualityLevel, QualitySettings::LevelCount>& Levels() {
  static const std::array<QualityLevel, QualitySettings::LevelCount> levels{{
      // The lowest also leaves out highlights: its pixels cost a good deal less than Low's.
      {"Very Low", ShadowQuality::Disable, ShadowResolution::Low, 0, 20.0f, 0.25f, 0.25f, 0, false},
      {"Low", ShadowQuality::HardOnly, ShadowResolution::Low, 0, 20.0f, 0.5f, 0.5f, 1},
      {"Medium", ShadowQuality::HardOnly, ShadowResolution::Medium, 1, 30.0f, 0.6f, 0.5f, 1},
      {"High", ShadowQuality::All, ShadowResolution::High, 2, 45.0f, 0.8f, 1.0f, 2},
      {"Very High", ShadowQuality::All, ShadowResolution::High, 2, 70.0f, 1.0f, 1.0f, 2},
      {"Ultra", ShadowQuality::All, ShadowResolution::VeryHigh, 3, 150.0f, 1.0f, 1.0f, 2},
  }};
  return levels;
}

constexpr int DefaultLevel = 3;

struct State {
  int Level = DefaultLevel;
  QualityLevel Values = Levels()[DefaultLevel];
  std::uint64_t Revision = 1;
  int NextListener = 1;
  std::vector<std::pair<int, QualitySettings::Listener>> Listeners;
};

// The engine in use's settings, kept in its services.
State& S() { return Engine::Current().Services().FindOrEmplace<State>(); }

void Changed() {
  State& s = S();
  ++s.Revision;
  // A snapshot: a listener may add or remove listeners.
  const auto listeners = s.Listeners;
  // A listener removed during this round is still called in it, and one added waits for the next
  // change.
  for (const auto& [id, listener] : listeners)
    if (listener) listener();
}

// Stores a checked value; listeners hear only of real changes.
template <class T>
void Assign(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

}  // namespace

const QualityLevel& QualitySettings::Level(int level) {
  // Clamped rather than refused: -1 gives Very Low and 9 gives Ultra.
  return Levels()[static_cast<std::size_t>(std::clamp(level, 0, LevelCount - 1))];
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  if (level < 0 || level >= LevelCount) {
    Log::Warning("render", "quality level " + std::to_string(level) + " does not exist (0.." +
                               std::to_string(LevelCount - 1) + "); keeping level " + std::to_string(S().Level));
    return;
  }
  State& s = S();
  QualityLevel next = Levels()[static_cast<std::size_t>(level)];
  // Going from High to Low this way keeps anti-aliasing at 2 instead of Low's 0.
  if (!applyExpensiveChanges) next.AntiAliasing = s.Values.AntiAliasing;
  s.Level = level;
  s.Values = std::move(next);
  // One notice for the whole switch, sent once level and values agree.
  Changed();
}

int QualitySettings::GetQualityLevel() { return S().Level; }

void QualitySettings::SetShadows(ShadowQuality shadows) { Assign(S().Values.Shadows, shadows); }

ShadowQuality QualitySettings::Shadows() { return S().Values.Shadows; }

void QualitySettings::SetShadowResolution(ShadowResolution resolution) { Assign(S().Values.Resolution, resolution); }

ShadowResolution QualitySettings::GetShadowResolution() { return S().Values.Resolution; }

void QualitySettings::SetAntiAliasing(int value) {
  if (value < 0 || value > 3) {
    Log::Warning("render", "anti-aliasing value " + std::to_string(value) +
                               " is not 0..3 (off, 2x, 4x, 8x); keeping " + std::to_string(S().Values.AntiAliasing));
    return;
  }
  Assign(S().Values.AntiAliasing, value);
}

int QualitySettings::AntiAliasing() { return S().Values.AntiAliasing; }

int QualitySettings::MsaaSamples() {
  const int value = S().Values.AntiAliasing;
  // Value 3 gives 1 << 3 = 8 samples; 0 is handled apart because the shift would give 1.
  return value == 0 ? 0 : 1 << value;
}

void QualitySettings::SetShadowDistance(float metres) {
  // Written as a negation so that NaN, which is not greater than anything, is refused too;
  // infinity needs the second test.
  if (!(metres > 0.0f) || !std::isfinite(metres)) {
    Log::Warning("render", "shadow distance must be a positive number of metres; keeping the current one");
    return;
  }
  Assign(S().Values.ShadowDistance, metres);
}

float QualitySettings::ShadowDistance() { return S().Values.ShadowDistance; }

const QualityLevel& QualitySettings::Current() { return S().Values; }

// Each resolution step doubles the side, so this relies on the enum's order: High is 2, and 512 <<
// 2 = 2048.
int QualitySettings::ShadowMapSize() { return 512 << static_cast<int>(S().Values.Resolution); }

int QualitySettings::ParticleCap(int maxParticles) {
  if (maxParticles <= 0) return 0;
  const int cap = static_cast<int>(std::lround(static_cast<double>(maxParticles) * S().Values.ParticleBudget));
  // A small system keeps at least one particle: a maximum of 1 at a budget of 0.25 rounds to 0 and
  // becomes 1, while 200 gives 50.
  return std::clamp(cap, 1, maxParticles);
}

std::uint64_t QualitySettings::Revision() { return S().Revision; }

int QualitySettings::AddChangeListener(Listener listener) {
  State& s = S();
  // Ids start at 1 and aren't reused, even after a reset, so a stale id can't remove another's
  // listener.
  const int id = s.NextListener++;
  s.Listeners.emplace_back(id, std::move(listener));
  return id;
}

void QualitySettings::RemoveChangeListener(int id) {
  auto& listeners = S().Listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void QualitySettings::ResetToDefaults() {
  // With no engine in use there is nothing to reset: the next engine starts at the defaults.
  if (!Engine::CurrentOrNull()) return;
  State& s = S();
  s.Listeners.clear();
  s.Level = DefaultLevel;
  s.Values = Levels()[DefaultLevel];
  // Moves on instead of returning to 1, so code comparing revisions notices the reset; the
  // listeners are gone by now and hear nothing.
  ++s.Revision;
}

}  // namespace dm
