// The dashboard a driver looks over: the dash itself with its vents and centre stack, the
// instrument binnacle with a rev counter, speedometer and fuel gauge, a row of warning lamps,
// and the steering wheel on its column. Everything is placed from the driver's eyes, so each
// truck's cab, tall or low, puts the gauges just above the wheel's rim and the hood low in the
// windscreen. The dials are unlit (backlit: as readable at noon as at night); the needles and
// the wheel are turned by CabInstruments.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/cab_instruments.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/part_mesh.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

constexpr glm::vec4 White{1.0f};
constexpr glm::vec4 Dash{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 DashTop{0.09f, 0.09f, 0.1f, 1.0f};
constexpr glm::vec4 Vent{0.03f, 0.03f, 0.035f, 1.0f};
constexpr glm::vec4 Chrome{0.55f, 0.56f, 0.58f, 1.0f};
constexpr glm::vec4 Leather{0.06f, 0.06f, 0.065f, 1.0f};
constexpr glm::vec4 DialFace{0.025f, 0.027f, 0.03f, 1.0f};
constexpr glm::vec4 TickWhite{0.92f, 0.93f, 0.9f, 1.0f};
constexpr glm::vec4 TickRed{0.95f, 0.15f, 0.1f, 1.0f};
constexpr glm::vec4 LampOff{0.09f, 0.09f, 0.1f, 1.0f};
constexpr float DialStart = -120.0f;  // the sweep's start, degrees clockwise from straight up
constexpr float FuelStart = -60.0f;

// A spot on the instrument face: its centre, right and up.
struct Face {
  glm::vec3 Centre;
  glm::quat Rotation;
  glm::vec3 At(float x, float y, float towardDriver = 0.0f) const {
    return Centre + Rotation * glm::vec3(x, y, -towardDriver);
  }
};

glm::quat Clockwise(const Face& face, float degrees) {
  return face.Rotation * glm::angleAxis(glm::radians(-degrees), glm::vec3(0, 0, 1));
}

// A dial: bezel, face, and ticks at `marks` shares of its sweep (long ones at every `major`
// th mark), red from `redFrom` on.
void AddDial(PartMesh& dials, PartMesh& bezels, const Face& face, glm::vec2 at, float radius, float start, float sweep,
             int marks, int major, float redFrom) {
  bezels.Disc(radius + 0.007f, 0.006f, face.At(at.x, at.y, -0.002f), face.Rotation, Chrome, 32);
  dials.Disc(radius, 0.003f, face.At(at.x, at.y, 0.002f), face.Rotation, DialFace, 32);
  for (int i = 0; i <= marks; ++i) {
    const float share = float(i) / float(marks);
    const bool big = i % major == 0;
    const float length = radius * (big ? 0.22f : 0.12f);
    const float angle = start + sweep * share;
    const float r = radius - 0.004f - length * 0.5f;
    const float a = glm::radians(angle);
    dials.Box({big ? 0.0032f : 0.002f, length, 0.001f}, face.At(at.x + r * std::sin(a), at.y + r * std::cos(a), 0.004f),
              share >= redFrom ? TickRed : TickWhite, Clockwise(face, angle));
  }
}

// A needle's pivot at a dial's centre, turned to the sweep's start; its child "Hand" is what
// CabInstruments turns.
ObjectHandle AddNeedle(SceneObject* parent, const char* name, const Face& face, glm::vec2 at, float start,
                       const MeshPtr& needle, float length) {
  using namespace TruckParts;
  SceneObject* pivot = Empty(parent, name, face.At(at.x, at.y, 0.006f), Clockwise(face, start));
  SceneObject* hand = Empty(pivot, "Hand", glm::vec3(0.0f));
  Material glow = Glow({1.0f, 0.42f, 0.12f});
  SceneObject* part = Part(hand, "Needle", needle, {0.0f, length * 0.5f - 0.008f, 0.0f}, glow);
  part->GetTransform().SetLocalScale({1.0f, length, 1.0f});
  return hand->Handle();
}

// A warning lamp: a dark lens in the face, and its lit face under `holder` (shown while the
// holder is active).
void AddLamp(PartMesh& dials, SceneObject* holder, const char* name, const Face& face, glm::vec2 at, glm::vec3 colour,
             const MeshPtr& lamp, float turn = 0.0f) {
  dials.Box({0.013f, 0.013f, 0.001f}, face.At(at.x, at.y, 0.003f), LampOff, Clockwise(face, turn));
  if (holder) TruckParts::Part(holder, name, lamp, face.At(at.x, at.y, 0.0045f), TruckParts::Glow(colour), Clockwise(face, turn));
}

}  // namespace

void BuildCabDashboard(SceneObject& truck, const TruckSpec& model, const TruckLayout& l, CabInstruments& instruments) {
  using namespace TruckParts;
  SceneObject* cab = truck.FindChild("Cab");
  if (!cab) cab = Empty(&truck, "Cab", glm::vec3(0.0f));
  SceneObject* dashboard = Empty(cab, "Dashboard", glm::vec3(0.0f));
  const glm::vec3 eye = l.Eye;
  const float inner = l.HalfWidth - 0.11f;
  const float front = l.CabFront - 0.06f;
  const float top = l.Beltline + 0.02f;
  const float back = eye.z + 0.66f;  // the dash's face towards the seats

  PartMesh dash;
  dash.Box({inner * 2.0f, 0.3f, front - back}, {0.0f, top - 0.15f, (front + back) * 0.5f}, Dash);
  dash.Box({inner * 2.0f, 0.012f, front - back - 0.02f}, {0.0f, top - 0.004f, (front + back) * 0.5f + 0.01f}, DashTop);
  // Knee panel down to the floor, set back under the dash.
  const float knee = top - 0.3f;
  dash.Box({inner * 2.0f, knee - l.CabFloor, 0.2f}, {0.0f, (knee + l.CabFloor) * 0.5f, front - 0.1f}, Dash * 0.9f);
  // Centre stack with a radio's face, and the vents: one at each end, two over the stack.
  const float stackBack = back - 0.04f;
  dash.Box({0.3f, 0.34f, 0.1f}, {0.0f, top - 0.19f, stackBack + 0.05f}, Dash * 1.1f);
  dash.Box({0.2f, 0.06f, 0.01f}, {0.0f, top - 0.2f, stackBack - 0.004f}, Vent);
  for (float x : {-0.07f, 0.07f}) dash.Box({0.11f, 0.05f, 0.01f}, {x, top - 0.08f, stackBack - 0.004f}, Vent);
  for (float side : {-1.0f, 1.0f}) dash.Box({0.12f, 0.06f, 0.01f}, {side * (inner - 0.1f), top - 0.08f, back - 0.004f}, Vent);
  // Glovebox lid on the passenger's side.
  dash.Box({0.36f, 0.12f, 0.01f}, {-eye.x, top - 0.2f, back - 0.004f}, Dash * 1.25f);
  // Gear selector and hand-brake lever between the seats.
  dash.Box({0.16f, 0.12f, 0.4f}, {0.0f, l.CabFloor + 0.2f, eye.z + 0.25f}, Dash);
  dash.Beam({0.0f, l.CabFloor + 0.26f, eye.z + 0.3f}, {0.0f, l.CabFloor + 0.38f, eye.z + 0.27f}, {0.02f, 0.02f}, Chrome);
  dash.Box({0.04f, 0.05f, 0.06f}, {0.0f, l.CabFloor + 0.4f, eye.z + 0.27f}, Leather);
  dash.Beam({0.05f, l.CabFloor + 0.26f, eye.z + 0.05f}, {0.05f, l.CabFloor + 0.32f, eye.z + 0.25f}, {0.03f, 0.03f}, Leather);

  // The binnacle over the instruments, its face turned to the driver's eyes.
  const glm::vec3 faceCentre(eye.x, top + 0.05f, eye.z + 0.78f);
  const Face face{faceCentre, LookRotation(faceCentre - eye)};
  dash.Box({0.48f, 0.19f, 0.2f}, face.At(0.0f, -0.02f, -0.1f), Dash, face.Rotation);
  dash.Box({0.52f, 0.02f, 0.22f}, face.At(0.0f, 0.085f, -0.09f), DashTop,
           face.Rotation * glm::angleAxis(glm::radians(-6.0f), glm::vec3(1, 0, 0)));

  // The steering wheel's column leans 25 degrees from level; the wheel faces the driver.
  const glm::vec3 wheelCentre = eye + glm::vec3(0.0f, -0.55f, 0.55f);
  const glm::vec3 column = glm::normalize(glm::vec3(0.0f, -std::sin(glm::radians(25.0f)), std::cos(glm::radians(25.0f))));
  dash.Beam(wheelCentre + column * 0.03f, wheelCentre + column * 0.42f, {0.075f, 0.075f}, Dash);
  Part(dashboard, "Dash", dash.Finish(), glm::vec3(0.0f), Paint(White, 0.75f));

  // ---- the instruments
  PartMesh dials, bezels;
  const float dialRadius = 0.062f;
  const glm::vec2 rev(-0.105f, 0.0f), speedo(0.105f, 0.0f), fuel(0.0f, -0.028f);
  const float maxRpm = model.MaxEngineRPM;
  const int rpmMarks = int(std::floor(maxRpm / 500.0f));
  AddDial(dials, bezels, face, rev, dialRadius, DialStart, instruments.DialSweepDegrees * (rpmMarks * 500.0f / maxRpm),
          rpmMarks, 2, 0.8f * maxRpm / (rpmMarks * 500.0f));
  const int speedMarks = int(instruments.SpeedometerKmh / 10.0f);
  AddDial(dials, bezels, face, speedo, dialRadius, DialStart, instruments.DialSweepDegrees, speedMarks, 2, 2.0f);
  AddDial(dials, bezels, face, fuel, 0.032f, FuelStart, instruments.FuelSweepDegrees, 4, 2, 2.0f);
  // Only the empty mark of the fuel gauge is red: a second pass over its first tick.
  const float a = glm::radians(FuelStart);
  const float tick = 0.032f * 0.22f;
  dials.Box({0.0034f, tick, 0.001f}, face.At(fuel.x + (0.028f - tick * 0.5f) * std::sin(a), fuel.y + (0.028f - tick * 0.5f) * std::cos(a), 0.0045f),
            TickRed, Clockwise(face, FuelStart));
  // Needle caps, in front of the needles.
  for (glm::vec2 at : {rev, speedo, fuel}) dials.Disc(0.008f, 0.003f, face.At(at.x, at.y, 0.009f), face.Rotation, Chrome * 0.5f, 12);

  const MeshPtr needle = Meshes::Box({0.0035f, 1.0f, 0.0015f});
  instruments.RpmNeedle = AddNeedle(dashboard, "RpmNeedle", face, rev, DialStart, needle, dialRadius * 0.9f);
  instruments.SpeedNeedle = AddNeedle(dashboard, "SpeedNeedle", face, speedo, DialStart, needle, dialRadius * 0.9f);
  instruments.FuelNeedle = AddNeedle(dashboard, "FuelNeedle", face, fuel, FuelStart, needle, 0.028f);

  // The warning lamps: the indicators' arrows outside the dials, and the rest in two columns in
  // the gap over the fuel gauge, where the wheel's rim never hides them.
  const MeshPtr lamp = Meshes::Box({0.011f, 0.011f, 0.001f});
  auto holder = [&truck](const char* name) { return truck.FindChild(std::string("Lights/") + name); };
  AddLamp(dials, holder("LeftIndicatorHolder"), "LeftTellTale", face, {-0.2f, 0.03f}, {0.2f, 1.0f, 0.3f}, lamp, 45.0f);
  AddLamp(dials, holder("RightIndicatorHolder"), "RightTellTale", face, {0.2f, 0.03f}, {0.2f, 1.0f, 0.3f}, lamp, 45.0f);
  AddLamp(dials, holder("LowHeadLightHodler"), "LowBeamTellTale", face, {-0.011f, 0.058f}, {0.25f, 0.95f, 0.35f}, lamp);
  AddLamp(dials, holder("HighHeadLightHodler"), "HighBeamTellTale", face, {0.011f, 0.058f}, {0.2f, 0.45f, 1.0f}, lamp);
  AddLamp(dials, holder("BrakeLightHolder"), "BrakeTellTale", face, {-0.011f, 0.038f}, {1.0f, 0.15f, 0.1f}, lamp);
  AddLamp(dials, holder("ReverseLightHolder"), "ReverseTellTale", face, {0.011f, 0.038f}, {0.95f, 0.95f, 0.9f}, lamp);
  SceneObject* engineLamp = Empty(dashboard, "EngineLamp", glm::vec3(0.0f));
  SceneObject* fuelLamp = Empty(dashboard, "FuelLamp", glm::vec3(0.0f));
  AddLamp(dials, engineLamp, "Glow", face, {-0.011f, 0.018f}, {1.0f, 0.12f, 0.08f}, lamp);
  AddLamp(dials, fuelLamp, "Glow", face, {0.011f, 0.018f}, {1.0f, 0.62f, 0.1f}, lamp);
  instruments.EngineLamp = engineLamp->Handle();
  instruments.FuelLamp = fuelLamp->Handle();

  // The radio's display on the centre stack, glowing softly.
  dials.Box({0.14f, 0.04f, 0.004f}, {0.0f, top - 0.13f, stackBack - 0.006f}, {0.1f, 0.28f, 0.3f, 1.0f});
  Material backlit;
  backlit.Unlit = true;
  Part(dashboard, "Dials", dials.Finish(), glm::vec3(0.0f), backlit);
  Part(dashboard, "Bezels", bezels.Finish(), glm::vec3(0.0f), Paint(White, 0.25f));

  // ---- the steering wheel: a leather rim on three spokes, a pale mark at its top so its
  // turning shows
  SceneObject* mount = Empty(dashboard, "SteeringColumn", wheelCentre, LookRotation(column));
  SceneObject* wheel = Empty(mount, "SteeringWheel", glm::vec3(0.0f));
  PartMesh rim;
  const float radius = 0.185f;
  const int segments = 36;
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * float(i) / float(segments);
    const float a1 = glm::two_pi<float>() * float(i + 1) / float(segments);
    const glm::vec3 p0(radius * std::sin(a0), radius * std::cos(a0), 0.0f);
    const glm::vec3 p1(radius * std::sin(a1), radius * std::cos(a1), 0.0f);
    rim.Beam(p0, p1, {0.032f, 0.032f}, Leather);
  }
  rim.Box({0.012f, 0.036f, 0.036f}, {0.0f, radius, 0.0f}, {0.75f, 0.66f, 0.45f, 1.0f});
  for (float angle : {-100.0f, 100.0f, 180.0f}) {
    const float a = glm::radians(angle);
    rim.Beam({0.0f, 0.0f, 0.0f}, {radius * std::sin(a), radius * std::cos(a), -0.02f}, {0.05f, 0.018f}, Dash * 1.4f);
  }
  rim.Disc(0.065f, 0.05f, {0.0f, 0.0f, -0.01f}, glm::quat(1, 0, 0, 0), Dash * 1.2f, 20);
  Part(wheel, "Rim", rim.Finish(), glm::vec3(0.0f), Paint(White, 0.6f));
  instruments.SteeringWheel = wheel->Handle();
}

}  // namespace dm
