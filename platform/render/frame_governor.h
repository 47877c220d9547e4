#pragma once
// The frame-time governor: when frames keep missing the display's interval it takes the
// picture down one notch at a time (shadows first, then multisampling, then view distance),
// and gives the notches back when there is headroom again.
//
// FrameGovernor is the policy, on plain numbers. Each frame it hears how long the frame took
// (from the last one) and how long the game and the drawing were busy in it (the rest is
// waiting for the display). Both are smoothed over about half a second.
//   down  the smoothed frame time has stayed above the interval (with 5 % of slack, so a frame
//         that just makes it is not counted) for SlowSeconds
//   up    the smoothed busy time, scaled by what the notch cost when it was taken away, has
//         stayed under Headroom of the interval for HeadroomSeconds: the notch given back is
//         expected to fit, so a constant load never makes it go down and up again
//   never two changes within MinimumGapSeconds of each other.
//
// FrameGovernorSystem applies the policy's notch to the engine's quality settings and main
// camera. The notches are counted from the settings as they were when the first was taken; a
// change made by anyone else meanwhile (the settings screen) becomes the new starting point.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"

namespace dm {

class Camera;
class Engine;

struct FrameGovernorTuning {
  double DisplayInterval = 1.0 / 60.0;
  double SlowSeconds = 3.0;
  double HeadroomSeconds = 5.0;
  double Headroom = 0.75;
  double MinimumGapSeconds = 10.0;
  double SmoothingSeconds = 0.5;
};

class FrameGovernor {
 public:
  explicit FrameGovernor(FrameGovernorTuning tuning = {}) : tuning_(tuning) {}
  const FrameGovernorTuning& Tuning() const { return tuning_; }
  void SetDisplayInterval(double seconds);

  // One frame at game-independent time `now` (seconds, never decreasing). Returns the change
  // of notch it asks for: +1 one notch down (cheaper), -1 one back up, 0 none. It never asks
  // below 0 or past `maximumCut` notches.
  int Observe(double now, double frameSeconds, double busySeconds, int maximumCut);
  int Cut() const { return cut_; }
  // Back to no notch taken, forgetting what the notches cost (the settings changed under it).
  void Reset();

 private:
  FrameGovernorTuning tuning_;
  int cut_ = 0;
  double frame_ = -1.0;  // smoothed; negative: no frame yet
  double busy_ = -1.0;
  double slowSince_ = -1.0;
  double roomSince_ = -1.0;
  double lastChange_ = -1e300;
  double cutAt_ = 0.0;                 // when the current notch was taken or given back
  std::vector<double> costBefore_;     // smoothed busy before notch i+1 was taken
  std::vector<double> costAfter_;      // and once it had settled without it (0: not yet)
};

// Whether this device counts as weak: the governor is on by default there. Phones are; a
// desktop is not, whatever its cores (a small build machine must draw its test pictures at
// the quality they were stored at).
bool IsWeakDevice();

class FrameGovernorSystem final : public EngineSystem {
 public:
  explicit FrameGovernorSystem(Engine& engine, FrameGovernorTuning tuning = {});
  ~FrameGovernorSystem() override;
  FrameGovernorSystem(const FrameGovernorSystem&) = delete;
  FrameGovernorSystem& operator=(const FrameGovernorSystem&) = delete;

  // The engine's governor, made (off) on first use.
  static FrameGovernorSystem& Of(Engine& engine);
  static FrameGovernorSystem* Find(const Engine& engine);

  // Turning it off gives every notch back at once.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void SetDisplayInterval(double seconds) { policy_.SetDisplayInterval(seconds); }

  // The host's word after each frame: how long the frame took and how long it was busy.
  void ReportFrame(double frameSeconds, double busySeconds);
  int Cut() const { return policy_.Cut(); }
  // How many notches the settings in force when the first was taken offer.
  int AvailableCuts() const;
  int ChangeCount() const { return changes_; }

  // EngineSystem
  SystemPhase Phase() const override { return SystemPhase::Render; }
  void Frame(double deltaTime, double realDelta) override;

 private:
  struct Base;
  void Apply(int cut);
  void FollowMainCamera();

  Engine& engine_;
  FrameGovernor policy_;
  bool enabled_ = false;
  int changes_ = 0;
  double clock_ = 0.0;  // seconds of reported frames
  std::uint64_t appliedRevision_ = 0;
  std::unique_ptr<Base> base_;  // the settings before the first notch; null while none is taken
  float viewScale_ = 1.0f;
  ComponentHandle<Camera> camera_;
  float cameraFar_ = 0.0f;  // its far clip before the view-distance notches
};

}  // namespace dm
