// The truck's lamps. Each lamp has a plain lens that is always there and a glowing face just
// in front of it inside one of six holders under "Lights"; the controller hides the holders
// when the truck is created and the game shows them, so a lamp glows exactly while its holder
// is active.
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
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
  }
}

}  // namespace dm
