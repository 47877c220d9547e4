/*
 * Lowers picture quality one notch at a time while frames run longer than the display interval,
 * and gives notches back once there is room. ReportFrame feeds each frame's times to the policy's
 * Observe, which answers with a step of one notch down, one up or none. Apply then rebuilds the
 * settings for the new cut from the base captured at the first cut. Frame keeps the view-distance
 * notches on whichever camera is the main one. The policy's cut counts how many entries of the
 * base's notch list are in force, so both must start over together.
 */
#include "platform/render/frame_governor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_components.h"

namespace dm {

// ---------------------------------------------------------------- the policy

void FrameGovernor::SetDisplayInterval(double seconds) {
  // Zero, negative, infinite and NaN intervals are ignored and the previous one stays; an interval
  // of zero would make every frame count as slow.
  if (seconds > 0.0 && std::isfinite(seconds)) tuning_.DisplayInterval = seconds;
}

void FrameGovernor::Reset() {
  cut_ = 0;
  slowSince_ = roomSince_ = -1.0;
  costBefore_.clear();
  costAfter_.clear();
}

int FrameGovernor::Observe(double now, double frameSeconds, double busySeconds, int maximumCut) {
  const double interval = tuning_.DisplayInterval;
  // Weighting by elapsed time makes the smoothing cover the same span at any frame rate. A
  // negative average means no sample yet, so the first sample is taken whole.
  const double blend = 1.0 - std::exp(-std::max(0.0, frameSeconds) / tuning_.SmoothingSeconds);
  frame_ = frame_ < 0.0 ? frameSeconds : frame_ + (frameSeconds - frame_) * blend;
  busy_ = busy_ < 0.0 ? busySeconds : busy_ + (busySeconds - busy_) * blend;
  if (cut_ > maximumCut) cut_ = maximumCut;

  // What a notch saved is known once the picture without it has settled.
  if (cut_ > 0 && std::size_t(cut_) <= costAfter_.size() && costAfter_[std::size_t(cut_) - 1] == 0.0 &&
      now - cutAt_ >= tuning_.SlowSeconds)
    costAfter_[std::size_t(cut_) - 1] = std::max(busy_, 1e-6);

  // The 5% margin keeps timing jitter from counting as slow: at 60 Hz the smoothed frame must
  // exceed about 17.5 ms. One observation back under the limit restarts the wait.
  const bool slow = frame_ > interval * 1.05;
  slowSince_ = slow ? (slowSince_ < 0.0 ? now : slowSince_) : -1.0;
  bool room = false;
  if (cut_ > 0 && std::size_t(cut_) <= costAfter_.size() && costAfter_[std::size_t(cut_) - 1] > 0.0) {
    // Predicts the cost of giving the last notch back. If it took busy time from 12 ms to 8 ms,
    // the ratio is 1.5, so a present 6 ms is judged as 9 ms. Until the after-cost is measured
    // (0.0), there is no room.
    const double ratio = costBefore_[std::size_t(cut_) - 1] / costAfter_[std::size_t(cut_) - 1];
    room = busy_ * std::max(1.0, ratio) < interval * tuning_.Headroom;
  }
  roomSince_ = room ? (roomSince_ < 0.0 ? now : roomSince_) : -1.0;

  // The timers above keep running during the gap, so a change that is already due comes as soon as
  // the gap ends.
  if (now - lastChange_ < tuning_.MinimumGapSeconds) return 0;
  if (slowSince_ >= 0.0 && now - slowSince_ >= tuning_.SlowSeconds && cut_ < maximumCut) {
    // Entry cut_ belongs to the notch about to be taken; resizing also drops entries left over
    // when the maximum shrank.
    costBefore_.resize(std::size_t(cut_) + 1);
    costAfter_.resize(std::size_t(cut_) + 1);
    costBefore_[std::size_t(cut_)] = std::max(busy_, 1e-6);
    costAfter_[std::size_t(cut_)] = 0.0;
    ++cut_;
    lastChange_ = cutAt_ = now;
    slowSince_ = roomSince_ = -1.0;
    return +1;
  }
  if (roomSince_ >= 0.0 && now - roomSince_ >= tuning_.HeadroomSeconds) {
    // Room is only found while cut_ is above zero, so this cannot go negative.
    --cut_;
    costBefore_.resize(std::size_t(cut_));
    costAfter_.resize(std::size_t(cut_));
    lastChange_ = cutAt_ = now;
    slowSince_ = roomSince_ = -1.0;
    return -1;
  }
  return 0;
}

bool IsWeakDevice() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return true;
#else
  return false;
#endif
}

// ---------------------------------------------------------------- applying it

namespace {

// The notches, cheapest loss of picture first.
enum class Notch { SoftShadows, Shadows, Msaa8, Msaa4, Msaa2, ViewThreeQuarters, ViewHalf };

}  // namespace

// Exists only while a cut is in force; it holds the settings to return to.
struct FrameGovernorSystem::Base {
  ShadowQuality Shadows = ShadowQuality::Disable;
  int AntiAliasing = 0;
  std::vector<Notch> Notches;  // those that change something from here
};

FrameGovernorSystem::FrameGovernorSystem(Engine& engine, FrameGovernorTuning tuning)
    : engine_(engine), policy_(tuning) {
  engine_.AddSystem(this);
}

FrameGovernorSystem::~FrameGovernorSystem() { engine_.RemoveSystem(this); }

FrameGovernorSystem* FrameGovernorSystem::Find(const Engine& engine) { return engine.GetSystem<FrameGovernorSystem>(); }

FrameGovernorSystem& FrameGovernorSystem::Of(Engine& engine) {
  if (FrameGovernorSystem* found = Find(engine)) return *found;
  return static_cast<FrameGovernorSystem&>(engine.AdoptSystem(std::make_unique<FrameGovernorSystem>(engine)));
}

void FrameGovernorSystem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Must precede Reset, which zeroes the cut and would leave the lowered settings in place.
  if (!enabled && policy_.Cut() > 0) Apply(0);
  policy_.Reset();
}

// Must count exactly the notches Apply would list: soft shadows with anti-aliasing level 2 give 2
// + 2 + 2 = 6.
int FrameGovernorSystem::AvailableCuts() const {
  if (base_) return int(base_->Notches.size());
  Engine::UseScope use(engine_);
  int count = 0;
  const ShadowQuality shadows = QualitySettings::Shadows();
  if (shadows == ShadowQuality::All) ++count;
  if (shadows != ShadowQuality::Disable) ++count;
  count += QualitySettings::AntiAliasing();
  return count + 2;
}

void FrameGovernorSystem::ReportFrame(double frameSeconds, double busySeconds) {
  if (!enabled_) return;
  Engine::UseScope use(engine_);
  // Someone else changed the settings: theirs are the new starting point.
  if (base_ && QualitySettings::Revision() != appliedRevision_) {
    base_.reset();
    viewScale_ = 1.0f;
    camera_ = {};
    policy_.Reset();
  }
  clock_ += std::max(0.0, frameSeconds);
  const int before = policy_.Cut();
  if (policy_.Observe(clock_, frameSeconds, busySeconds, AvailableCuts()) != 0) {
    Apply(policy_.Cut());
    ++changes_;
    Log::Info("render", "frame governor: " + std::string(policy_.Cut() > before ? "down" : "up") + " to notch " +
                            std::to_string(policy_.Cut()) + " (" + QualitySettings::Current().Name + " base)");
  }
}

void FrameGovernorSystem::Apply(int cut) {
  if (!base_) {
    if (cut == 0) return;
    base_ = std::make_unique<Base>();
    base_->Shadows = QualitySettings::Shadows();
    base_->AntiAliasing = QualitySettings::AntiAliasing();
    if (base_->Shadows == ShadowQuality::All) base_->Notches.push_back(Notch::SoftShadows);
    if (base_->Shadows != ShadowQuality::Disable) base_->Notches.push_back(Notch::Shadows);
    // Level 3 yields Msaa8, Msaa4, Msaa2; level 1 only Msaa2. The arithmetic relies on the enum's
    // order and on levels no higher than 3.
    for (int aa = base_->AntiAliasing; aa > 0; --aa) base_->Notches.push_back(Notch(int(Notch::Msaa8) + 3 - aa));
    base_->Notches.push_back(Notch::ViewThreeQuarters);
    base_->Notches.push_back(Notch::ViewHalf);
  }
  // Starting from the base each time lets the same loop serve cuts in both directions.
  ShadowQuality shadows = base_->Shadows;
  int antiAliasing = base_->AntiAliasing;
  float view = 1.0f;
  for (int i = 0; i < cut && std::size_t(i) < base_->Notches.size(); ++i) {
    switch (base_->Notches[std::size_t(i)]) {
      case Notch::SoftShadows: shadows = ShadowQuality::HardOnly; break;
      case Notch::Shadows: shadows = ShadowQuality::Disable; break;
      case Notch::Msaa8:
      case Notch::Msaa4:
      case Notch::Msaa2: antiAliasing = std::max(0, antiAliasing - 1); break;
      case Notch::ViewThreeQuarters: view = 0.75f; break;
      case Notch::ViewHalf: view = 0.5f; break;
    }
  }
  QualitySettings::SetShadows(shadows);
  QualitySettings::SetAntiAliasing(antiAliasing);
  viewScale_ = view;
  FollowMainCamera();
  // Read after the setters, so that ReportFrame does not take these changes for someone else's.
  appliedRevision_ = QualitySettings::Revision();
  if (cut == 0) base_.reset();
}

void FrameGovernorSystem::FollowMainCamera() {
  Camera* current = camera_.Get();
  SceneObject* main = engine_.FindWithTag("MainCamera");
  Camera* camera = main ? main->GetComponent<Camera>() : nullptr;
  if (current && current != camera) {
    current->FarClip = cameraFar_;  // a camera no longer the main one gets its own back
    camera_ = {};
    current = nullptr;
  }
  if (!camera) return;
  if (!current) {
    if (viewScale_ == 1.0f) return;
    camera_ = camera->HandleAs<Camera>();
    cameraFar_ = camera->FarClip;
  }
  // Scaled from the kept distance, never the current one, so repeated calls do not compound: 1000
  // becomes 750, then 500.
  camera->FarClip = cameraFar_ * viewScale_;
  // Letting go at full scale makes the next view cut read the camera's distance afresh.
  if (viewScale_ == 1.0f) camera_ = {};
}

void FrameGovernorSystem::Frame(double, double) {
  // The main camera changes with the scene and the camera mode: the view notches follow it.
  if (enabled_ && (viewScale_ != 1.0f || camera_.Get())) FollowMainCamera();
}

}  // namespace dm
