/*
 * Runs particle systems inside a real engine and checks how many particles live, where they go and
 * when they end. The fixture registers the simulation with the engine, so advancing frames moves
 * the particles, and the tests read results back through the component's alive count or the
 * simulation's particle list. Expected counts come from rate times time, bounded by lifetime, the
 * system's own maximum and the quality level's budget. Tolerances absorb births that fall between
 * frames.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_shelter.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/quality_settings.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

// The simulation holds on to the engine built by the base class, which therefore exists before it
// and outlives it. Quality settings are reset at both ends so that a level chosen in one test
// doesn't leak into the next.
struct ParticleFixture : EngineFixture {
  ParticleSimulation simulation{*engine};
  ParticleFixture() {
    QualitySettings::ResetToDefaults();
    QualitySettings::SetQualityLevel(5, true);  // the whole budget
    engine->AddSystem(&simulation);
  }
  ~ParticleFixture() override {
    // The engine shuts down while the simulation is still registered. Removal must come before
    // this destructor ends, because the simulation member dies then while the engine in the base
    // still lives.
    engine->Shutdown();
    engine->RemoveSystem(&simulation);
    QualitySettings::ResetToDefaults();
  }
  ParticleSystem* MakeSystem(float rate, float lifetime, int maxParticles) {
    SceneObject* object = engine->CreateObject("Smoke");
    Engine::BuildScope scope(*engine);
    auto* system = object->AddComponent<ParticleSystem>();
    system->EmissionRate = rate;
    system->StartLifetime = lifetime;
    system->MaxParticles = maxParticles;
    return system;
  }
};

using Particles = ParticleFixture;

TEST_F(Particles, EmitAtTheRateUpToTheCapWhichTheBudgetLowers) {
  // 100 a second for 0.2 s gives about 20. After 1.2 s it would be 120, so the maximum of 50 is
  // what holds the count; with a 10 s lifetime none has died by then.
  ParticleSystem* system = MakeSystem(100.0f, 10.0f, 50);
  EXPECT_TRUE(system->IsPlaying());
  RunFor(0.2);
  EXPECT_NEAR(system->AliveCount(), 20, 2);
  RunFor(1.0);
  EXPECT_EQ(system->AliveCount(), 50);

  QualitySettings::SetQualityLevel(0, true);  // a quarter of the budget: new births wait
  engine->Destroy(&system->Object());
  ParticleSystem* rain = MakeSystem(100.0f, 10.0f, 50);
  RunFor(1.0);
  // A quarter of 50 is not a whole number, so the expected value is asked of the settings, which
  // decide the rounding.
  EXPECT_EQ(rain->AliveCount(), QualitySettings::ParticleCap(50));
  EXPECT_LT(rain->AliveCount(), 50);
}

TEST_F(Particles, FollowGameTimeSoAPausedGameFreezesThem) {
  ParticleSystem* system = MakeSystem(30.0f, 0.5f, 100);
  system->Gravity = {0, -10, 0};
  RunFor(0.3);
  const int alive = system->AliveCount();
  ASSERT_GT(alive, 0);
  // A copy, not a reference, so the later comparison is against the position before the pause.
  const glm::vec3 before = simulation.Particles(*system)->Particles.front().Position;
  engine->SetTimeScale(0.0);
  // Four lifetimes long: if particles still aged by unscaled time, those alive at the pause would
  // be gone. Exact equality is fair because a frozen particle isn't moved at all.
  RunFor(2.0);
  EXPECT_EQ(system->AliveCount(), alive);
  EXPECT_EQ(simulation.Particles(*system)->Particles.front().Position, before);
}

TEST_F(Particles, StopEndsEmissionAndLetsTheLiveOnesFinish) {
  ParticleSystem* system = MakeSystem(50.0f, 1.0f, 100);
  RunFor(0.5);
  system->Stop();
  EXPECT_FALSE(system->IsPlaying());
  const int alive = system->AliveCount();
  // About 25 are expected from 50 a second over half a second; more than 10 makes sure there is
  // something left to watch finishing.
  ASSERT_GT(alive, 10);
  Frame();
  EXPECT_LE(system->AliveCount(), alive);
  EXPECT_GT(system->AliveCount(), 0);
  // Longer than the 1 s lifetime, so even a particle born just before the stop has run out.
  RunFor(1.1);
  EXPECT_EQ(system->AliveCount(), 0);
  system->Play();
  RunFor(0.2);
  EXPECT_GT(system->AliveCount(), 0);
}

TEST_F(Particles, ANonLoopingSystemEmitsForItsDurationThenStops) {
  ParticleSystem* system = MakeSystem(20.0f, 0.25f, 100);
  system->Looping = false;
  system->Duration = 0.5f;
  // The peak is tracked because the count wavers as births and deaths alternate: 20 a second with
  // a life of 0.25 s settles near 5.
  int most = 0;
  for (int i = 0; i < 30; ++i) {  // half a second
    Frame();
    most = std::max(most, system->AliveCount());
  }
  EXPECT_NEAR(most, 5, 2);  // a quarter second's worth alive at once
  // The last births come at about 0.5 s and die by 0.75 s, well inside this second half second.
  // The system then reports itself stopped without a call to Stop.
  RunFor(0.5);
  EXPECT_EQ(system->AliveCount(), 0);
  EXPECT_FALSE(system->IsPlaying());
}

TEST_F(Particles, MoveAlongTheEmitterUpAxisUnderGravity) {
  // A high rate with a maximum of one gives a single particle in the first frame, and its 5 s life
  // keeps that same particle at the front for the whole test.
  ParticleSystem* system = MakeSystem(1000.0f, 5.0f, 1);
  system->ConeAngleDegrees = 0.0f;
  system->StartSpeed = 4.0f;
  // Gravity pulls along Z, across the launch direction, so X shows launch speed alone and Z shows
  // gravity alone.
  system->Gravity = {0, 0, -2};
  SceneObject& object = system->Object();
  object.GetTransform().SetPosition({10, 0, 0});
  object.GetTransform().SetLocalEulerDegrees({0, 0, -90});  // up now points along +X
  Frame();
  const Particle& p = simulation.Particles(*system)->Particles.front();
  const glm::vec3 launch = p.Position - p.Velocity * p.Age;  // undo the part-frame head start
  EXPECT_NEAR(launch.x, 10.0f, 0.2f);
  EXPECT_NEAR(p.Velocity.x, 4.0f, 1e-3f);
  RunFor(1.0);
  // Looked up again, since p refers into storage that the simulation has been updating in the
  // meantime.
  const Particle& later = simulation.Particles(*system)->Particles.front();
  EXPECT_NEAR(later.Position.x, 10.0f + 4.0f * later.Age, 0.05f);
  // Half of 2 times age squared, downwards along Z, is just minus age squared.
  EXPECT_NEAR(later.Position.z, -later.Age * later.Age, 0.05f);
  EXPECT_NEAR(ParticleSimulation::SizeAt(*system, later),
              system->StartSize + (system->EndSize - system->StartSize) * later.Age / 5.0f, 1e-4f);
}

TEST_F(Particles, ADeactivatedOrDestroyedSystemLosesItsParticles) {
  ParticleSystem* system = MakeSystem(50.0f, 5.0f, 100);
  ParticleSystem* other = MakeSystem(50.0f, 5.0f, 100);
  RunFor(0.5);
  system->Object().SetActive(false);
  Frame();
  EXPECT_EQ(system->AliveCount(), 0);
  EXPECT_EQ(simulation.Particles(*system), nullptr);
  engine->Destroy(&other->Object());
  Frame();
  Frame();
  // The deactivated object still counts as live although its particles are gone; only the
  // destroyed one has left the engine.
  EXPECT_EQ(engine->LiveObjectCount(), 1u);
}

// Rain falling over a turned, scaled roof: drops that heed shelters never stand inside it, the
// rest fall through it, and a disabled shelter shelters nothing.
TEST_F(Particles, DropsThatHeedSheltersEndAtThemOthersFallThrough) {
  SceneObject* cab = engine->CreateObject("Cab");
  cab->GetTransform().SetPositionAndRotation({1.0f, 1.0f, 0.0f}, glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
  cab->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto* shelter = cab->AddComponent<ParticleShelter>();
  shelter->Center = {0.0f, 0.5f, 0.0f};
  shelter->Size = {1.5f, 1.0f, 2.0f};
  // The test is made in the cab's local space, which undoes turn and scale, so the limits are half
  // of Size: 0.75, 0.5 and 1. In the world the roof is 3 m wide and fills heights 1 to 2.
  auto inside = [&](glm::vec3 world) {
    const glm::vec3 local = cab->GetTransform().InverseTransformPoint(world) - shelter->Center;
    return std::abs(local.x) <= 0.75f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 1.0f;
  };
  auto rain = [&](bool heeds) {
    // 2000 a second living 1 s never exceeds 2000 alive, so the maximum of 4000 doesn't interfere.
    ParticleSystem* system = MakeSystem(2000.0f, 1.0f, 4000);
    // Half a turn about X points the emitter's up axis at the ground. From 6 m up at 8 m/s, launch
    // speed alone brings a drop to the roof's top in half a second.
    system->GetTransform().SetPositionAndRotation({1.0f, 6.0f, 0.0f}, glm::angleAxis(3.14159265f, glm::vec3(1, 0, 0)));
    system->BoxEmitter = {8.0f, 0.1f, 8.0f};
    system->ConeAngleDegrees = 0.0f;
    system->StartSpeed = 8.0f;
    system->StopsAtShelters = heeds;
    return system;
  };
  ParticleSystem* heeding = rain(true);
  ParticleSystem* ignoring = rain(false);
  auto countInside = [&](const ParticleSystem* system) {
    int n = 0;
    for (const Particle& p : simulation.Particles(*system)->Particles) n += inside(p.Position);
    return n;
  };
  RunFor(1.0);
  EXPECT_EQ(countInside(heeding), 0);
  EXPECT_GT(countInside(ignoring), 10);
  // Beside the roof the drops still reach the ground.
  int below = 0;
  for (const Particle& p : simulation.Particles(*heeding)->Particles) below += p.Position.y < 1.0f;
  EXPECT_GT(below, 100);

  shelter->SetEnabled(false);
  // At 8 m/s drops fall at least 0.8 m in this time, enough for those just above the roof to enter
  // the space it used to keep clear.
  RunFor(0.1);
  EXPECT_GT(countInside(heeding), 10);
}

}  // namespace
}  // namespace dm::test
