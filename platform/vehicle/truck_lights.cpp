// The truck's lamps. Each lamp has a plain lens that is always there and a glowing face just
// in front of it inside one of six holders under "Lights"; the controller hides the holders
// when the truck is created and the game shows them, so a lamp glows exactly while its holder
// is active.
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

struct Lamp {
  glm::vec3 Size;
  glm::vec3 Position;  // the lens's centre
  float Facing;        // +1 faces forward, -1 backward
};

void AddLamp(SceneObject* holder, SceneObject* lenses, const Lamp& lamp, const glm::vec4& lens, const glm::vec3& glow) {
  using namespace TruckParts;
  Box(lenses, holder->Name() + "Lens", lamp.Size, lamp.Position, Paint(lens, 0.2f));
  // The glowing face stands a few millimetres proud of the lens, so the two never fight.
  const glm::vec3 face = lamp.Position + glm::vec3(0.0f, 0.0f, lamp.Facing * (lamp.Size.z * 0.5f + 0.004f));
  Box(holder, "Glow", {lamp.Size.x * 0.92f, lamp.Size.y * 0.92f, 0.008f}, face, Glow(glow));
}

// Lamps that light the world: they sit just outside the body, since local lights cast no
// shadows and one inside the body would shine through it.
void AddBeam(SceneObject* holder, std::string name, glm::vec3 at, glm::quat aim, glm::vec3 colour, float intensity,
             float range, float inner, float outer) {
  auto* light = TruckParts::Empty(holder, std::move(name), at, aim)->AddComponent<SpotLight>();
  light->Color = colour;
  light->Intensity = intensity;
  light->Range = range;
  light->InnerAngleDegrees = inner;
  light->OuterAngleDegrees = outer;
}

void AddGlow(SceneObject* holder, std::string name, glm::vec3 at, glm::vec3 colour, float intensity, float range) {
  auto* light = TruckParts::Empty(holder, std::move(name), at)->AddComponent<PointLight>();
  light->Color = colour;
  light->Intensity = intensity;
  light->Range = range;
}

}  // namespace

void BuildTruckLights(SceneObject& truck, const TruckSpec& /*model*/, const TruckLayout& l) {
  using namespace TruckParts;
  SceneObject* lights = Empty(&truck, "Lights", glm::vec3(0.0f));
  SceneObject* lenses = Empty(lights, "Lenses", glm::vec3(0.0f));
  SceneObject* low = Empty(lights, "LowHeadLightHodler", glm::vec3(0.0f));
  SceneObject* high = Empty(lights, "HighHeadLightHodler", glm::vec3(0.0f));
  SceneObject* brake = Empty(lights, "BrakeLightHolder", glm::vec3(0.0f));
  SceneObject* reverse = Empty(lights, "ReverseLightHolder", glm::vec3(0.0f));
  SceneObject* left = Empty(lights, "LeftIndicatorHolder", glm::vec3(0.0f));
  SceneObject* right = Empty(lights, "RightIndicatorHolder", glm::vec3(0.0f));

  const glm::vec4 clearLens{0.78f, 0.80f, 0.82f, 1.0f};
  const glm::vec4 redLens{0.45f, 0.06f, 0.05f, 1.0f};
  const glm::vec4 amberLens{0.62f, 0.38f, 0.08f, 1.0f};
  const float front = l.HalfLength + 0.01f;
  const float rear = -l.HalfLength - 0.01f;
  const float headY = l.Deck + 0.06f;
  const float tailY = l.Deck - 0.12f;
  for (float side : {-1.0f, 1.0f}) {
    const float outer = side * (l.HalfWidth - 0.2f);
    const float inner = side * (l.HalfWidth - 0.42f);
    AddLamp(low, lenses, {{0.22f, 0.14f, 0.04f}, {outer, headY, front}, 1.0f}, clearLens, {2.2f, 2.1f, 1.8f});
    AddLamp(high, lenses, {{0.16f, 0.12f, 0.04f}, {inner, headY, front}, 1.0f}, clearLens, {3.0f, 3.0f, 3.2f});
    AddLamp(brake, lenses, {{0.12f, 0.2f, 0.04f}, {side * (l.HalfWidth - 0.08f), tailY + 0.1f, rear}, -1.0f}, redLens,
            {3.2f, 0.25f, 0.2f});
    AddLamp(reverse, lenses, {{0.12f, 0.08f, 0.04f}, {side * (l.HalfWidth - 0.08f), tailY - 0.07f, rear}, -1.0f},
            clearLens, {2.6f, 2.6f, 2.6f});
    SceneObject* indicator = side < 0 ? left : right;
    AddLamp(indicator, lenses, {{0.1f, 0.08f, 0.04f}, {side * (l.HalfWidth - 0.05f), headY - 0.14f, front}, 1.0f},
            amberLens, {3.2f, 1.7f, 0.25f});
    AddLamp(indicator, lenses, {{0.12f, 0.07f, 0.04f}, {side * (l.HalfWidth - 0.08f), tailY + 0.24f, rear}, -1.0f},
            amberLens, {3.2f, 1.7f, 0.25f});

    // A positive angle about +x tips +z down: low beams dip more than high ones.
    const glm::quat dipLow = glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0));
    const glm::quat dipHigh = glm::angleAxis(glm::radians(1.5f), glm::vec3(1, 0, 0));
    AddBeam(low, "LowBeam", {outer, headY, front + 0.05f}, dipLow, {1.0f, 0.96f, 0.88f}, 3.0f, 35.0f, 25.0f, 60.0f);
    AddBeam(high, "HighBeam", {inner, headY, front + 0.05f}, dipHigh, {1.0f, 0.97f, 0.92f}, 4.0f, 70.0f, 15.0f, 45.0f);
    // Tail lamps glow red on the ground whenever the headlights are on.
    for (SceneObject* head : {low, high})
      AddGlow(head, "TailGlow", {side * (l.HalfWidth - 0.08f), tailY + 0.1f, rear - 0.15f}, {1.0f, 0.08f, 0.05f}, 0.2f,
              2.5f);
    AddGlow(brake, "BrakeGlow", {side * (l.HalfWidth - 0.08f), tailY + 0.1f, rear - 0.2f}, {1.0f, 0.06f, 0.04f}, 1.2f,
            4.0f);
    AddGlow(indicator, "IndicatorGlow", {side * (l.HalfWidth - 0.05f), headY - 0.14f, front + 0.12f},
            {1.0f, 0.55f, 0.1f}, 0.6f, 2.0f);
    AddGlow(indicator, "IndicatorGlow", {side * (l.HalfWidth - 0.08f), tailY + 0.24f, rear - 0.12f},
            {1.0f, 0.55f, 0.1f}, 0.6f, 2.0f);
  }
  // One centred reversing beam is enough and saves a light.
  const glm::quat backDown =
      glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
  AddBeam(reverse, "ReverseBeam", {0.0f, tailY - 0.07f, rear - 0.1f}, backDown, {1, 1, 1}, 0.8f, 9.0f, 60.0f, 110.0f);
}

}  // namespace dm
