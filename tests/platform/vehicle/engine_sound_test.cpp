// The engine's voice: the start sound on the key, a hum that rises with the revs and the
// throttle, silence when the engine is off.
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/vehicle/vehicle_engine_sound.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct EngineSoundTest : VehicleTest {
  int Played(const char* clip) {
    const auto played = ground.Audio().TakePlayedSounds();
    return int(std::count_if(played.begin(), played.end(), [&](const PlayedSound& s) { return s.Clip == clip; }));
  }
};

TEST_F(EngineSoundTest, StartSoundThenAHumThatFollowsTheRevs) {
  VehicleController& truck = Truck();
  truck.SetKinematic(true);  // revs from the throttle alone, the wheels standing
  VehicleEngineSound* sound = truck.Object().FindChild("EngineSound")->GetComponent<VehicleEngineSound>();
  AudioSource* hum = sound->Hum.Get();
  Seconds(0.5);
  Played("EngineStart");
  EXPECT_FALSE(sound->IsHumming());
  EXPECT_FALSE(hum->IsPlaying()) << "silent with the engine off";

  truck.StartEngine();
  Seconds(0.1);
  EXPECT_EQ(Played("EngineStart"), 1);
  Seconds(2.4);
  EXPECT_TRUE(sound->IsHumming());
  EXPECT_TRUE(hum->IsPlaying());
  EXPECT_TRUE(hum->Loop);
  const float idlePitch = hum->Pitch, idleVolume = hum->Volume;
  EXPECT_NEAR(idlePitch, 1.0f, 0.05f) << "the hum is recorded at idle";

  Drive(truck, 1.0, 1.0f);
  EXPECT_GT(truck.EngineRPM(), 1.5f * truck.EngineSettings.IdleRPM);
  EXPECT_GT(hum->Pitch, idlePitch * 1.2f);
  EXPECT_GT(hum->Volume, idleVolume + 0.3f) << "louder under throttle";

  truck.KillEngine();
  Seconds(0.1);
  EXPECT_FALSE(sound->IsHumming());
  EXPECT_FALSE(hum->IsPlaying());
  EXPECT_EQ(Played("EngineHum"), 1) << "one loop for the whole run";
}

}  // namespace
}  // namespace dm::test
