// The six light holders (found by name and hidden at creation) and the indicators' blink.
#include <algorithm>

#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct LightsTest : VehicleTest {
  VehicleController* truck = nullptr;
  void SetUp() override { truck = &Truck(); }
  bool Lit(ObjectHandle holder) const { return holder.Get() && holder.Get()->ActiveSelf(); }
  // Lamp states (right, left) sampled every 0.1 s of game time over `seconds`, each sample
  // 0.06 s past a tenth so that none falls on a switching instant.
  std::string Blink(double seconds) {
    std::string out;
    Seconds(0.06);
    for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
      if (i > 0) Seconds(0.1);
      out += Lit(truck->RightIndicatorHolder) ? 'R' : '-';
      out += Lit(truck->LeftIndicatorHolder) ? 'L' : '-';
      out += ' ';
    }
    return out;
  }
};

TEST_F(LightsTest, SixHoldersAreFoundByNameAndHiddenAtCreation) {
  const std::pair<const char*, ObjectHandle> holders[] = {
      {"BrakeLightHolder", truck->BrakeLightHolder},         {"LeftIndicatorHolder", truck->LeftIndicatorHolder},
      {"RightIndicatorHolder", truck->RightIndicatorHolder}, {"LowHeadLightHodler", truck->LowHeadLightHodler},
      {"HighHeadLightHodler", truck->HighHeadLightHodler},   {"ReverseLightHolder", truck->ReverseLightHolder},
  };
  for (const auto& [name, handle] : holders) {
    SCOPED_TRACE(name);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(handle.Get()->Name(), name);
    EXPECT_EQ(handle.Get()->Parent()->Name(), "Lights");
    EXPECT_FALSE(handle.Get()->ActiveSelf());
  }
  // A truck built without some of its lights says which, and runs without them.
  SceneObject* bare = GetEngine().CreateObject("Bare");
  bare->AddComponent<VehicleController>();
  EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                          [](const std::string& l) { return l.find("has no light object") != std::string::npos; }),
            6);
}

TEST_F(LightsTest, IndicatorsBlinkHalfASecondOnHalfASecondOff) {
  EXPECT_EQ(Blink(0.3), "-- -- -- ") << "off by default";
  truck->SetIndicatorMode(1);
  EXPECT_EQ(Blink(2.0), "R- R- R- R- R- -- -- -- -- -- R- R- R- R- R- -- -- -- -- -- ");
  truck->SetIndicatorMode(3);
  EXPECT_EQ(Blink(1.0), "RL RL RL RL RL -- -- -- -- -- ") << "a new mode starts its blink afresh";
  truck->SetIndicatorMode(2);
  EXPECT_EQ(Blink(0.6), "-L -L -L -L -L -- ");
  truck->SetIndicatorMode(0);
  EXPECT_EQ(Blink(0.3), "-- -- -- ");
  EXPECT_FLOAT_EQ(truck->IndicatorTimer(), 0.0f);
}

TEST_F(LightsTest, TimerRunsInGameTimeAndWrapsEverySecond) {
  truck->SetIndicatorMode(2);
  Seconds(0.7);
  EXPECT_NEAR(truck->IndicatorTimer(), 0.7f, 0.021f);
  Seconds(0.5);
  EXPECT_NEAR(truck->IndicatorTimer(), 0.2f, 0.021f);
  GetEngine().SetTimeScale(0.0);
  const float paused = truck->IndicatorTimer();
  Seconds(2.0);
  EXPECT_FLOAT_EQ(truck->IndicatorTimer(), paused);
  // The cockpit may reset the timer; the lamps follow it.
  GetEngine().SetTimeScale(1.0);
  truck->SetIndicatorTimer(0.6f);
  Seconds(0.02);
  EXPECT_FALSE(Lit(truck->LeftIndicatorHolder));

  truck->SetIndicatorMode(7);
  EXPECT_EQ(truck->IndicatorMode(), 0) << "an unknown mode turns the indicators off";
  EXPECT_NE(std::find_if(logLines.begin(), logLines.end(),
                         [](const std::string& l) { return l.find("indicator mode 7") != std::string::npos; }),
            logLines.end());
}

}  // namespace
}  // namespace dm::test
