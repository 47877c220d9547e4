// The frame-time governor on a throttled run: a simulated clock, a frame cost made of an
// artificial per-frame load plus what each picture feature costs, frames held to the 60 Hz
// display's refreshes as vsync holds them. It must take notches in order until the frames fit
// the display, hold 60 fps, never change twice within 10 s nor climb back while the load
// lasts, and give notches back once the load is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/frame_governor.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_components.h"

namespace dm {
namespace {

constexpr double kInterval = 1.0 / 60.0;

// Milliseconds the picture costs with the settings in force and the main camera's reach.
double PictureCost(const Camera& camera) {
  const ShadowQuality shadows = QualitySettings::Shadows();
  double ms = shadows == ShadowQuality::All ? 6.0 : shadows == ShadowQuality::HardOnly ? 3.0 : 0.0;
  ms += 1.5 * QualitySettings::AntiAliasing();
  ms += 4.0 * camera.FarClip / 1000.0;
  return ms;
}

struct Change {
  double At;
  int Cut;
};

class ThrottledRun : public ::testing::Test {
 protected:
  ThrottledRun() {
    SceneObject* view = engine.CreateObject("Main Camera");
    view->SetTag("MainCamera");
    camera = view->AddComponent<Camera>();
    camera->FarClip = 1000.0f;
    QualitySettings::SetQualityLevel(5);  // soft shadows, 8x multisampling
    governor.SetEnabled(true);
  }

  // Runs `seconds` of frames with `loadMs` of artificial work in each; returns the frames per
  // second over the last `tail` seconds of it.
  double Run(double seconds, double loadMs, double tail) {
    double tailTime = 0.0;
    long long tailFrames = 0;
    for (double t = 0.0; t < seconds;) {
      const double busy = (loadMs + PictureCost(*camera)) / 1000.0;
      // Vsync: a frame shows at the first refresh after its work is done.
      const double frame = std::max(1.0, std::ceil(busy / kInterval - 1e-9)) * kInterval;
      clock.Advance(frame);
      engine.RunFrame();
      governor.ReportFrame(engine.Time().RealDeltaTime, busy);
      t += frame;
      now += frame;
      if (governor.Cut() != (changes.empty() ? 0 : changes.back().Cut)) changes.push_back({now, governor.Cut()});
      if (t > seconds - tail) tailTime += frame, ++tailFrames;
    }
    return double(tailFrames) / tailTime;
  }

  SimulatedClock clock;
  Engine engine{clock};
  FrameGovernorSystem& governor = FrameGovernorSystem::Of(engine);
  Camera* camera = nullptr;
  std::vector<Change> changes;
  double now = 0.0;
};

TEST_F(ThrottledRun, StepsDownInOrderHolds60AndComesBackWhenTheLoadGoes) {
  // 8 ms of extra work a frame: 22.5 ms in all at the start, 30 fps under vsync.
  const double loaded = Run(90.0, 8.0, 40.0);
  EXPECT_GE(loaded, 59.9) << "frames per second over the last 40 s under the load";
  ASSERT_GE(changes.size(), 2u);
  // Soft shadows went first, then shadows altogether; the multisampling stayed.
  EXPECT_EQ(changes[0].Cut, 1);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 3);
  const std::size_t underLoad = changes.size();
  for (const Change& c : changes) EXPECT_LE(c.At, 50.0) << "a change at " << c.At << " s while the load held steady";

  // The load gone: a notch comes back, and the frames still fit.
  const double freed = Run(60.0, 0.0, 20.0);
  EXPECT_GE(freed, 59.9);
  ASSERT_GT(changes.size(), underLoad);
  EXPECT_LT(governor.Cut(), changes[underLoad - 1].Cut);
  for (std::size_t i = 1; i < changes.size(); ++i)
    EXPECT_GE(changes[i].At - changes[i - 1].At, 10.0 - 1e-9) << "changes " << i - 1 << " and " << i;
}

TEST_F(ThrottledRun, AHeavierLoadTakesMultisamplingThenViewDistance) {
  // 14 ms of extra work: only every notch brings it under the interval.
  EXPECT_GE(Run(120.0, 14.0, 20.0), 59.9);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
  EXPECT_FLOAT_EQ(camera->FarClip, 500.0f);
  // Turning the governor off gives every notch back at once.
  governor.SetEnabled(false);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::All);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 3);
  EXPECT_FLOAT_EQ(camera->FarClip, 1000.0f);
}

TEST_F(ThrottledRun, TheSettingsScreensChoiceBecomesTheNewStart) {
  Run(20.0, 8.0, 5.0);
  ASSERT_GT(governor.Cut(), 0);
  // The player picks another profile meanwhile: no notch is held against it.
  QualitySettings::SetQualityLevel(2);
  Run(1.0, 0.0, 1.0);
  EXPECT_EQ(governor.Cut(), 0);
  EXPECT_EQ(QualitySettings::Shadows(), QualitySettings::Level(2).Shadows);
  EXPECT_EQ(QualitySettings::AntiAliasing(), QualitySettings::Level(2).AntiAliasing);
}

}  // namespace
}  // namespace dm
