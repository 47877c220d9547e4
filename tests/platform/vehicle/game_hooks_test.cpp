// What a truck tells the game through its hooks: which receiver it picks, the start figures and
// gauges, the seat-belt watch, the low-fuel report and hard hits.
#include "platform/engine/slider.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/preference_store.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

// Puts recording hook receivers in the scene, creates a truck and checks what passes between the
// two: start figures and gauges taken from the hooks, and engine, seat-belt, low-fuel and hard-hit
// reports sent back. Preferences, hooks, figures and gauge handles are all set before the truck is
// created. The reports are counted, because most of these tests are about a report coming once and
// not again on later steps.
struct GameHooksTest : VehicleTest {
  Slider* MakeSlider(const char* name) { return GetEngine().CreateObject(name)->AddComponent<Slider>(); }
};

struct RoleCase {
  const char* Preference;  // nullptr: the key is absent
  VehicleHooksRole Expected;
};

class HooksRoleTest : public GameHooksTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(HooksRoleTest, TheTutorialFlagPicksTheReceiver) {
  if (GetParam().Preference) ground.Preferences().SetString("IsTruckTutorial", GetParam().Preference);
  // Both receivers exist in every case, so the choice rests on the preference and not on which one
  // happens to be there.
  RecordingHooks& drive = AddHooks(VehicleHooksRole::Drive, "PlayController");
  RecordingHooks& tutorial = AddHooks(VehicleHooksRole::Tutorial, "TruckTutorial");
  VehicleController& truck = Truck();
  RecordingHooks& expected = GetParam().Expected == VehicleHooksRole::Drive ? drive : tutorial;
  EXPECT_EQ(truck.GameHooks(), &expected);
  truck.StartEngine();
  EXPECT_EQ(expected.Started, 1);
  EXPECT_EQ(drive.Started + tutorial.Started, 1) << "only the chosen receiver hears the truck";
}

// The lower-case "yes" case pins an exact match: of these values only "Yes" picks the tutorial,
// and an absent key counts as a normal drive.
INSTANTIATE_TEST_SUITE_P(Preference, HooksRoleTest,
                         ::testing::Values(RoleCase{"Yes", VehicleHooksRole::Tutorial},
                                           RoleCase{"No", VehicleHooksRole::Drive},
                                           RoleCase{"yes", VehicleHooksRole::Drive},
                                           RoleCase{nullptr, VehicleHooksRole::Drive}));

TEST_F(GameHooksTest, StartFiguresAndGaugesFollowTheTruck) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  // In order: tank capacity, fuel level and top speed, as the checks below read them back.
  hooks.Figures = VehicleStartFigures{70.0f, 33.0f, 64.0f};
  Slider* rpm = MakeSlider("EngineRPMSlider");
  Slider* clutch = MakeSlider("GearSlider");
  Slider* fuel = MakeSlider("FuelSlider");
  // The order matters: revs, clutch, fuel. The slider named GearSlider shows the clutch, not the
  // gear.
  hooks.GaugeHandles = {rpm->HandleAs<Slider>(), clutch->HandleAs<Slider>(), fuel->HandleAs<Slider>()};
  VehicleController& truck = Truck();
  Seconds(0.1);
  EXPECT_FLOAT_EQ(truck.FuelTankCapacity(), 70.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 33.0f);
  EXPECT_FLOAT_EQ(truck.TopSpeed(), 64.0f);
  EXPECT_FLOAT_EQ(rpm->MaxValue, truck.MaxEngineRPM());
  EXPECT_FLOAT_EQ(fuel->MaxValue, 70.0f);
  EXPECT_FLOAT_EQ(fuel->Value(), 33.0f) << "the fuel gauge shows the level: a full tank reads full";
  EXPECT_FLOAT_EQ(clutch->Value(), 1.0f) << "engine off: clutch out";

  truck.StartEngine();
  Drive(truck, 3.0, 1.0f);
  EXPECT_GT(truck.EngineRPM(), 1000.0f);
  EXPECT_FLOAT_EQ(rpm->Value(), truck.EngineRPM());
  EXPECT_FLOAT_EQ(clutch->Value(), truck.ClutchInput());
  EXPECT_FLOAT_EQ(fuel->Value(), truck.FuelLevel());
}

TEST_F(GameHooksTest, TheTutorialsTruckKeepsItsOwnFigures) {
  ground.Preferences().SetString("IsTruckTutorial", "Yes");
  AddHooks(VehicleHooksRole::Tutorial);
  VehicleController& truck = Truck();
  // The expected figures come from the second catalog entry, so this test depends on Truck()
  // building that model by default.
  const TruckSpec model = DefaultTruckSpecs()[1];
  Seconds(0.1);
  EXPECT_FLOAT_EQ(truck.FuelTankCapacity(), model.FuelCapacity);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), model.FuelCapacity);
  EXPECT_FLOAT_EQ(truck.TopSpeed(), model.TopSpeed);
}

TEST_F(GameHooksTest, SeatBeltWatchRunsAboveTenKmhWhileStopTruckVolIsClear) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  VehicleController& truck = Truck();
  truck.StartEngine();
  Drive(truck, 4.0, 0.6f);
  ASSERT_GT(truck.Speed(), 15.0f);
  EXPECT_EQ(hooks.WarningsStarted, 0) << "StopTruckVol is set from creation";

  // The truck is already above 10 km/h, so clearing the flag is the only change that can start the
  // warning.
  truck.StopTruckVol = false;
  Drive(truck, 0.5, 0.6f);
  EXPECT_EQ(hooks.WarningsStarted, 1) << "started once, not every step";
  EXPECT_TRUE(hooks.Checking);
  Drive(truck, 6.0, 0.0f, 1.0f);
  EXPECT_LE(truck.Speed(), 10.0f);
  EXPECT_EQ(hooks.WarningsStopped, 1);
  EXPECT_FALSE(hooks.Checking);

  // Speed and flag again allow a warning on the next drive, which leaves the belt as the only
  // reason for the count to stay at 1.
  hooks.BeltFastened = true;
  Drive(truck, 3.0, 0.6f);
  ASSERT_GT(truck.Speed(), 10.0f);
  EXPECT_EQ(hooks.WarningsStarted, 1) << "a fastened belt ends the watch";
}

TEST_F(GameHooksTest, LowFuelIsReportedOnceInTheTrucksLife) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  VehicleController& truck = Truck();
  truck.FuelConsumption = 2.0f;
  // Starts above the level of 1 at which the report is due. The burn per second is FuelConsumption
  // times the share of maximum revs, so half a second at 2.0 uses less than 0.4 as long as the
  // revs average under 40 percent of the maximum.
  truck.SetFuelLevel(1.4f);
  truck.StartEngine();
  Seconds(0.5);
  EXPECT_EQ(hooks.LowFuelReports, 0);
  ground.RunUntil(10.0, [&](double) { return truck.FuelLevel() <= 1.0f; });
  Seconds(0.1);
  EXPECT_EQ(hooks.LowFuelReports, 1);
  EXPECT_TRUE(truck.IsLowFuelReported());
  Seconds(1.0);
  EXPECT_EQ(hooks.LowFuelReports, 1);
  truck.RefillFuel();
  // Back at a level that is low enough to report, so the silence can only come from the earlier
  // report being remembered.
  truck.SetFuelLevel(1.0f);
  Seconds(0.5);
  EXPECT_EQ(hooks.LowFuelReports, 1) << "a refill does not re-arm the warning";

  // An empty tank is no low-fuel moment of its own.
  VehicleController& other = Truck({200.0f, 100.0f});
  // Goes to 0 in one move, without passing through the low levels above it, to show that zero by
  // itself does not trigger the report.
  other.SetFuelLevel(0.0f);
  Seconds(0.5);
  EXPECT_FALSE(other.IsLowFuelReported());
}

// Rocks dropped on the bed, each on a spot of its own: from high enough to count as hard
// hits, or gently set down.
struct HardHitTest : GameHooksTest {
  // Picks the spot for the next rock on a grid of three by three. The test below drops seven, so
  // no two share a spot; a tenth would land on the first.
  int dropped = 0;
  // Works out the spot in the truck's own space and then turns it into a world position, so the
  // rock falls on the bed however the truck has settled. `fall` is the drop in metres.
  void Drop(const VehicleController& truck, float fall) {
    const SceneObject* floor = truck.Object().FindChild("Colliders/BedFloor");
    const glm::vec3 bed = floor->GetTransform().LocalPosition();
    // The remainder picks the column and the quotient the row: with four rocks dropped, 4 % 3 = 1
    // gives x = 0 and 4 / 3 = 1 gives the middle z. Spots are 0.5 and 0.55 m apart, which keeps
    // rocks 0.4 m wide clear of each other.
    const float x = -0.5f + 0.5f * float(dropped % 3);
    const float z = bed.z - 0.55f + 0.55f * float(dropped / 3 % 3);
    ++dropped;
    SceneObject* rock = GetEngine().CreateObject("Rock");
    // The 0.2 is half the rock's height, so `fall` is measured from its underside and not from its
    // centre.
    rock->GetTransform().SetPosition(truck.Object().GetTransform().TransformPoint({x, bed.y + 0.04f + 0.2f + fall, z}));
    Engine::BuildScope scope(GetEngine());
    rock->AddComponent<Rigidbody>()->SetMass(50.0f);
    rock->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  }
};

TEST_F(HardHitTest, HitsCountAtMostOnceASecond) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  VehicleController& truck = Truck();
  Seconds(1.0);
  // A rock falling 3 m meets the bed at about 7.7 m/s; one falling 0.3 m at 2.4 m/s (the
  // truck counts 5 m/s and faster).
  Drop(truck, 0.3f);
  Seconds(1.5);
  EXPECT_EQ(truck.HardHitCount(), 0) << "a gentle touch is no hard hit";

  // A 3 m fall takes about 0.78 s, so rocks released 0.15 s apart are all in the air together and
  // land within about 0.3 s.
  Drop(truck, 3.0f);
  Seconds(0.15);
  Drop(truck, 3.0f);
  Seconds(0.15);
  Drop(truck, 3.0f);
  Seconds(2.0);
  EXPECT_EQ(truck.HardHitCount(), 1) << "three hits within half a second count once";

  for (int i = 0; i < 3; ++i) {
    Drop(truck, 3.0f);
    Seconds(1.5);
  }
  EXPECT_EQ(truck.HardHitCount(), 4) << "hits 1.5 s apart count every time";
  // Each counted hit must also have reached the hooks: one from the burst and three from the
  // spaced drops.
  ASSERT_EQ(hooks.HitTimes.size(), 4u);
  for (std::size_t i = 1; i < hooks.HitTimes.size(); ++i) EXPECT_GE(hooks.HitTimes[i] - hooks.HitTimes[i - 1], 1.0);
}

}  // namespace
}  // namespace dm::test
