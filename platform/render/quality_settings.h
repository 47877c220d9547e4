#pragma once
// The engine's quality levels and the run-time overrides the settings screen applies on top.
// A level sets every field at once; SetShadows, SetShadowResolution and SetAntiAliasing then
// change one field until the next level switch. Kept per engine (the engine in use: each
// engine starts at level 3), used on its logic thread.
// Whoever draws listens for changes (or compares Revision()) and rebuilds what depends on them.
#include <cstdint>
#include <functional>
#include <string>

namespace dm {

enum class ShadowQuality { Disable, HardOnly, All };  // All: hard and soft (filtered) shadows
enum class ShadowResolution { Low, Medium, High, VeryHigh };

struct QualityLevel {
  std::string Name;
  ShadowQuality Shadows = ShadowQuality::Disable;
  ShadowResolution Resolution = ShadowResolution::Low;
  int AntiAliasing = 0;          // 0..3: multisampling off, 2x, 4x, 8x
  float ShadowDistance = 40.0f;  // metres from the camera that shadows cover
  float ParticleBudget = 1.0f;   // fraction of each system's MaxParticles allowed to live
  float TerrainDetail = 1.0f;    // fraction of full terrain resolution a builder should use
  int SkyDetail = 2;             // 0 gradient only, 1 plus clouds, 2 plus stars, moon and halo
  bool Gloss = true;             // highlights of the sun and the lamps on lit surfaces
};

class QualitySettings {
 public:
  static constexpr int LevelCount = 6;

  // The defaults of a level (clamped to 0..LevelCount-1).
  static const QualityLevel& Level(int level);

  // Switches every field to the level's defaults. With applyExpensiveChanges false the
  // anti-aliasing stays as it is (changing it reallocates the multisampled frame).
  // An out-of-range level logs a warning and changes nothing.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static int GetQualityLevel();

  static void SetShadows(ShadowQuality shadows);
  static ShadowQuality Shadows();
  static void SetShadowResolution(ShadowResolution resolution);
  static ShadowResolution GetShadowResolution();
  // Engine value 0..3 (off, 2x, 4x, 8x). Out of range logs a warning and changes nothing.
  static void SetAntiAliasing(int value);
  static int AntiAliasing();
  static int MsaaSamples();  // 0 (off), 2, 4 or 8
  static void SetShadowDistance(float metres);
  static float ShadowDistance();

  // The current values of every field (the level's name stays that of the last level set).
  static const QualityLevel& Current();
  static int ShadowMapSize();  // texels per side: 512, 1024, 2048 or 4096
  static int ParticleCap(int maxParticles);  // a system's MaxParticles under the budget

  // Bumped on every change that alters a value.
  static std::uint64_t Revision();
  using Listener = std::function<void()>;
  static int AddChangeListener(Listener listener);  // returns an id for RemoveChangeListener
  static void RemoveChangeListener(int id);

  // Back to level 3 with no listeners (tests and host start-up).
  static void ResetToDefaults();
};

}  // namespace dm
