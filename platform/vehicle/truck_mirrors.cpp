// The side mirrors. Each housing ("MirrorLeft", "MirrorRight") stands on an arm at the foot of
// its A-pillar with its glass turned to the driver's eyes, and always shows a plain glass. Its
// child "SideMirrorLeft" / "SideMirrorRight", hidden when built, is the live mirror: a camera
// that looks where the driver's gaze bounces off the glass, drawing into the render texture of
// the same name, and a pane in front of the plain glass that shows that picture flipped as a
// mirror flips it. Showing the child turns the mirror on; the interface may show the same
// texture as an on-screen inset.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/part_mesh.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

constexpr glm::vec2 GlassSize{0.21f, 0.15f};
constexpr glm::ivec2 PictureSize{224, 160};  // the glass's shape
constexpr float MirrorFieldOfView = 26.0f;   // degrees, vertical
// What a mirror shows is behind and near: a short far clip keeps its draws few.
constexpr float MirrorFarClip = 110.0f;

// A pane facing its -z with the picture's left and right swapped.
MeshPtr MirrorPane() {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec2 h = GlassSize * 0.5f;
  const glm::vec3 normal(0.0f, 0.0f, -1.0f);
  mesh->Vertices = {{{-h.x, -h.y, 0.0f}, normal, glm::vec4(1.0f), {1.0f, 0.0f}},
                    {{h.x, -h.y, 0.0f}, normal, glm::vec4(1.0f), {0.0f, 0.0f}},
                    {{h.x, h.y, 0.0f}, normal, glm::vec4(1.0f), {0.0f, 1.0f}},
                    {{-h.x, h.y, 0.0f}, normal, glm::vec4(1.0f), {1.0f, 1.0f}}};
  mesh->Indices = {0, 2, 1, 0, 3, 2};
  mesh->ComputeBounds();
  mesh->Version = 1;
  return mesh;
}

}  // namespace

void BuildTruckMirrors(SceneObject& truck, const TruckSpec& model, const TruckLayout& l) {
  using namespace TruckParts;
  const Material trim = Paint(model.TrimColour, 0.5f);
  const Material plainGlass = Paint({0.34f, 0.38f, 0.42f, 1.0f}, 0.05f);
  Material live;
  live.Color = {0.88f, 0.9f, 0.92f, 1.0f};  // a mirror gives back a little less than it gets
  const MeshPtr pane = MirrorPane();
  PartMesh arms;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    const glm::vec3 at(side * (l.HalfWidth + 0.2f), l.Beltline + 0.12f, l.CabFront - 0.08f);
    // The glass faces halfway between the driver's eyes and straight back, so the driver sees
    // along the truck's flank.
    const glm::vec3 toEye = glm::normalize(l.Eye - at);
    const glm::vec3 facing = glm::normalize(toEye + glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::quat rotation = LookRotation(-facing);
    SceneObject* housing = Empty(&truck, left ? "MirrorLeft" : "MirrorRight", at, rotation);
    Box(housing, "Housing", {GlassSize.x + 0.03f, GlassSize.y + 0.03f, 0.07f}, {0.0f, 0.0f, 0.02f}, trim);
    Box(housing, "Glass", {GlassSize.x, GlassSize.y, 0.004f}, {0.0f, 0.0f, -0.016f}, plainGlass);
    arms.Beam({side * (l.HalfWidth - 0.03f), l.Beltline + 0.02f, l.CabFront - 0.1f}, at - side * glm::vec3(0.1f, 0.0f, 0.0f),
              {0.035f, 0.035f}, glm::vec4(1.0f));

    const std::string name = left ? "SideMirrorLeft" : "SideMirrorRight";
    SceneObject* view = Empty(housing, name, {0.0f, 0.0f, -0.0185f});
    live.Screen = name;
    auto* glass = Part(view, "LiveGlass", pane, glm::vec3(0.0f), live)->GetComponent<MeshRenderer>();
    glass->CastShadows = false;
    // The driver's gaze off the glass, as seen from the glass.
    const glm::vec3 gaze = glm::reflect(glm::normalize(at - l.Eye), facing);
    SceneObject* eye = Empty(view, "MirrorCamera", glm::vec3(0.0f), glm::inverse(rotation) * LookRotation(gaze));
    auto* camera = eye->AddComponent<Camera>();
    camera->FieldOfViewDegrees = MirrorFieldOfView;
    camera->NearClip = 0.2f;
    camera->FarClip = MirrorFarClip;
    camera->Depth = -20;  // before the cameras that show its picture
    camera->TargetTexture = name;
    camera->TargetSize = PictureSize;
    view->SetActive(false);
  }
  Part(&truck, "MirrorArms", arms.Finish(), glm::vec3(0.0f), trim);
}

}  // namespace dm
