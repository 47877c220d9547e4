/*
 * Builds cargo loads for a truck's bed out of a fixed table of kinds. FindCargoBed reads the bed's
 * extents off the truck's floor collider; Build combines them with a table row, asks Footprint for
 * the space one piece takes, lays out a centred grid and has Piece create a rigid body at each
 * place. The load comes back inactive and must be switched on before it appears. CargoGrip works
 * from the table alone and needs no bed.
 */
#include "drive/cargo_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "menu/cargo_items.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace dm {
namespace {

enum class Shape { Box, Drum, Ball };

// One kind's piece and how many go on a bed. A box's size is x across, y up, z along; a
// drum's is its diameter in x, its length in y and the axis it lies along. A length below
// zero is that share of the bed's length (long timber) or width (logs across).
struct KindModel {
  const char* Name;
  Shape Form;
  glm::vec3 Size;
  ShapeAxis Axis;
  float Mass;      // kg a piece
  float Friction;
  glm::vec3 Colour;  // sRGB
  int Layers;
  int MaxPieces;
  bool LowerCaseTag;
};

constexpr ShapeAxis Up = ShapeAxis::Y, Across = ShapeAxis::X, Along = ShapeAxis::Z;

// In CargoItems order.
constexpr std::array<KindModel, CargoItemsCount> kKinds{{
    {"Apple", Shape::Box, {0.50f, 0.30f, 0.40f}, Up, 18.0f, 0.60f, {0.72f, 0.16f, 0.12f}, 2, 12, true},
    {"Barriercylinder", Shape::Drum, {0.56f, 0.90f, 0.0f}, Up, 12.0f, 0.50f, {0.95f, 0.45f, 0.08f}, 1, 8, false},
    {"Bricks", Shape::Box, {0.70f, 0.45f, 0.60f}, Up, 320.0f, 0.85f, {0.62f, 0.25f, 0.16f}, 1, 4, false},
    {"CableReel", Shape::Drum, {1.10f, 0.60f, 0.0f}, Across, 420.0f, 0.70f, {0.55f, 0.38f, 0.20f}, 1, 1, false},
    {"CargoBox", Shape::Box, {0.60f, 0.50f, 0.60f}, Up, 25.0f, 0.55f, {0.70f, 0.55f, 0.35f}, 2, 8, false},
    {"Gabion", Shape::Box, {0.65f, 0.50f, 0.65f}, Up, 300.0f, 0.90f, {0.55f, 0.55f, 0.52f}, 1, 2, false},
    {"GasCylinder", Shape::Drum, {0.30f, 1.10f, 0.0f}, Up, 35.0f, 0.40f, {0.15f, 0.35f, 0.75f}, 1, 10, false},
    {"Lemon", Shape::Box, {0.50f, 0.30f, 0.40f}, Up, 16.0f, 0.60f, {0.95f, 0.85f, 0.20f}, 2, 12, true},
    {"MilkBottle", Shape::Box, {0.40f, 0.32f, 0.30f}, Up, 14.0f, 0.55f, {0.95f, 0.95f, 0.92f}, 2, 16, false},
    {"MoneyPack", Shape::Box, {0.45f, 0.25f, 0.30f}, Up, 20.0f, 0.60f, {0.30f, 0.55f, 0.30f}, 2, 12, false},
    {"OilBarrel", Shape::Drum, {0.58f, 0.88f, 0.0f}, Up, 180.0f, 0.50f, {0.12f, 0.12f, 0.14f}, 1, 6, false},
    {"Plywood", Shape::Box, {1.20f, 0.05f, 1.50f}, Up, 18.0f, 0.45f, {0.80f, 0.66f, 0.44f}, 6, 6, false},
    {"Pumpkin", Shape::Ball, {0.44f, 0.44f, 0.44f}, Up, 8.0f, 0.70f, {0.93f, 0.50f, 0.10f}, 1, 12, true},
    {"Rice", Shape::Box, {0.60f, 0.22f, 0.40f}, Up, 25.0f, 0.80f, {0.90f, 0.86f, 0.74f}, 3, 12, false},
    {"RoundBale", Shape::Drum, {1.20f, 1.20f, 0.0f}, Across, 250.0f, 0.80f, {0.85f, 0.72f, 0.35f}, 1, 1, false},
    {"SeedBag", Shape::Box, {0.55f, 0.20f, 0.35f}, Up, 20.0f, 0.80f, {0.55f, 0.60f, 0.45f}, 3, 12, false},
    {"SimpleBarrel", Shape::Drum, {0.50f, 0.80f, 0.0f}, Up, 60.0f, 0.50f, {0.20f, 0.40f, 0.80f}, 1, 6, false},
    {"SquareBale", Shape::Box, {0.45f, 0.40f, 0.90f}, Up, 20.0f, 0.90f, {0.88f, 0.76f, 0.40f}, 2, 8, false},
    {"StrawBales", Shape::Box, {0.50f, 0.35f, 0.80f}, Up, 15.0f, 0.90f, {0.93f, 0.85f, 0.55f}, 3, 9, false},
    {"Tjabo", Shape::Drum, {0.40f, 0.55f, 0.0f}, Up, 22.0f, 0.60f, {0.72f, 0.38f, 0.22f}, 1, 10, false},
    {"WaterMelon", Shape::Ball, {0.36f, 0.36f, 0.36f}, Up, 7.0f, 0.60f, {0.20f, 0.50f, 0.20f}, 2, 14, true},
    {"Wheat", Shape::Box, {0.60f, 0.22f, 0.40f}, Up, 30.0f, 0.80f, {0.85f, 0.70f, 0.35f}, 3, 12, false},
    {"WoodBarrel", Shape::Drum, {0.60f, 0.85f, 0.0f}, Up, 90.0f, 0.55f, {0.50f, 0.32f, 0.16f}, 1, 6, false},
    {"WoodBeam", Shape::Box, {0.20f, 0.20f, -0.95f}, Up, 40.0f, 0.70f, {0.60f, 0.42f, 0.24f}, 2, 8, false},
    {"WoodenCrate", Shape::Box, {0.60f, 0.55f, 0.60f}, Up, 45.0f, 0.65f, {0.66f, 0.48f, 0.28f}, 1, 6, false},
    {"WoodLogsOne", Shape::Drum, {0.32f, -0.95f, 0.0f}, Along, 70.0f, 0.70f, {0.42f, 0.30f, 0.20f}, 2, 10, false},
    {"WoodLogsTwo", Shape::Drum, {0.44f, -0.90f, 0.0f}, Across, 110.0f, 0.70f, {0.35f, 0.24f, 0.16f}, 2, 6, false},
    {"WoodLumber", Shape::Box, {0.50f, 0.25f, -0.95f}, Up, 120.0f, 0.60f, {0.86f, 0.74f, 0.52f}, 2, 4, false},
    {"WoodLumber2", Shape::Box, {0.15f, 0.15f, -0.90f}, Up, 35.0f, 0.60f, {0.80f, 0.66f, 0.46f}, 3, 9, false},
}};

// Approximates the sRGB curve with a power of 2.2, so 0.5 becomes about 0.22.
glm::vec4 Linear(glm::vec3 srgb) { return {glm::pow(srgb, glm::vec3(2.2f)), 1.0f}; }

// The piece's extent on the bed: across, up, along.
glm::vec3 Footprint(const KindModel& k, const CargoBed& bed, float& length) {
  if (k.Form == Shape::Drum) {
    // The share is taken of the bed in the direction the drum lies: -0.90 across a bed 2 m wide
    // gives 1.8 m.
    length = k.Size.y < 0.0f ? -k.Size.y * (k.Axis == Across ? bed.Width : bed.Length()) : k.Size.y;
    const float d = k.Size.x;
    if (k.Axis == Up) return {d, length, d};
    if (k.Axis == Across) return {length, d, d};
    return {d, d, length};
  }
  glm::vec3 s = k.Size;
  if (s.z < 0.0f) s.z = -s.z * bed.Length();
  // Shrinks a box to leave 2% of the bed free at each edge: a 1.20 m sheet on a bed 1.10 m wide
  // becomes 1.056 m. Build packs into the same 96%.
  s.x = std::min(s.x, bed.Width * 0.96f);
  s.z = std::min(s.z, bed.Length() * 0.96f);
  length = s.z;
  return s;
}

SceneObject* Piece(SceneObject& parent, const KindModel& k, int number, glm::vec3 at, glm::vec3 extent, float length) {
  SceneObject* piece = parent.GetEngine().CreateObject(std::string(k.Name) + " " + std::to_string(number), &parent);
  piece->SetTag(k.LowerCaseTag ? "cargo" : "Cargo");
  piece->SetLayer(CargoLayer);
  piece->GetTransform().SetLocalPosition(at);
  auto* body = piece->AddComponent<Rigidbody>();
  body->SetMass(k.Mass);
  body->SetAngularDrag(k.Form == Shape::Box ? 0.2f : 0.05f);
  SceneObject* visual = parent.GetEngine().CreateObject("Visual", piece);
  auto* renderer = visual->AddComponent<MeshRenderer>();
  renderer->Surface.Color = Linear(k.Colour);
  renderer->Surface.Roughness = 0.75f;
  switch (k.Form) {
    case Shape::Box: {
      auto* box = piece->AddComponent<BoxCollider>();
      box->SetSize(extent);
      box->SetFriction(k.Friction);
      renderer->MeshData = Meshes::Box(extent);
      break;
    }
    case Shape::Drum: {
      auto* drum = piece->AddComponent<CylinderCollider>();
      drum->SetRadius(k.Size.x * 0.5f);
      drum->SetHeight(length);
      drum->SetDirection(k.Axis);
      drum->SetFriction(k.Friction);
      renderer->MeshData = Meshes::Cylinder(k.Size.x * 0.5f, length, 18);
      // The mesh stands along y, so a quarter turn about z lays it across the bed and one about x
      // lays it along. Only the visual child turns; the collider took its axis from SetDirection.
      if (k.Axis == Across) visual->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
      if (k.Axis == Along) visual->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
      break;
    }
    case Shape::Ball: {
      auto* ball = piece->AddComponent<SphereCollider>();
      ball->SetRadius(k.Size.x * 0.5f);
      ball->SetFriction(k.Friction);
      renderer->MeshData = Meshes::Sphere(k.Size.x * 0.5f, 8, 14);
      break;
    }
  }
  return piece;
}

SceneObject* Build(SceneObject& holder, const KindModel& k, const CargoBed& bed) {
  SceneObject* kind = holder.GetEngine().CreateObject(k.Name, &holder);
  float length = 0.0f;
  const glm::vec3 extent = Footprint(k, bed, length);
  // A row of n pieces has n - 1 gaps, so one gap is added to the room before dividing by extent
  // plus gap: 0.50 m pieces on a 2 m bed give 1.95 / 0.53, cut to 3 columns. The lower limit of 1
  // places a piece even on a bed too small for it.
  const float gap = 0.03f;
  // A short load is centred on the bed rather than packed against one corner.
  const int columns = std::min(k.MaxPieces, std::max(1, int((bed.Width * 0.96f + gap) / (extent.x + gap))));
  // Rounded up, this is how many rows MaxPieces can fill: 12 pieces in 3 columns need 4. If the
  // bed is long enough for them, the first layer takes the whole load and higher layers stay
  // unused.
  const int rows = std::min((k.MaxPieces + columns - 1) / columns,
                            std::max(1, int((bed.Length() * 0.96f + gap) / (extent.z + gap))));
  // The centre of the first column: three 0.50 m pieces span 1.56 m, so they stand at -0.53, 0 and
  // 0.53.
  const float x0 = -0.5f * (columns * (extent.x + gap) - gap) + extent.x * 0.5f;
  const float zMid = (bed.RearZ + bed.FrontZ) * 0.5f;
  const float z0 = zMid - 0.5f * (rows * (extent.z + gap) - gap) + extent.z * 0.5f;
  int count = 0;
  for (int layer = 0; layer < k.Layers && count < k.MaxPieces; ++layer)
    for (int r = 0; r < rows && count < k.MaxPieces; ++r)
      for (int c = 0; c < columns && count < k.MaxPieces; ++c) {
        // Upper layers of round things sit in the hollows of the one below.
        const float shift = (k.Form != Shape::Box && layer % 2 == 1) ? extent.x * 0.5f : 0.0f;
        // Moved half a piece sideways, the last column would stick out past the layer below, so a
        // shifted layer has one fewer: 2 over 3, none over 1.
        if (shift > 0.0f && c == columns - 1) continue;
        // Starts pieces 1 cm above the deck and 5 mm apart between layers, so the bodies do not
        // begin overlapped: at 0.30 m high, their centres are 0.16 m and 0.465 m above the deck.
        const glm::vec3 at(x0 + c * (extent.x + gap) + shift, bed.Deck + 0.01f + extent.y * (0.5f + layer) + 0.005f * layer,
                           z0 + r * (extent.z + gap));
        Piece(*kind, k, ++count, at, extent, length);
      }
  // BuildCargoKinds puts every kind in the same space on the bed, so they must start switched off.
  kind->SetActive(false);
  return kind;
}

}  // namespace

float CargoGrip(std::string_view kind) {
  for (const KindModel& k : kKinds) {
    if (kind != k.Name) continue;
    if (k.Form == Shape::Ball || (k.Form == Shape::Drum && k.Axis != Up)) return 0.0f;
    // Friction multiplies between two surfaces; a piece on a piece holds by its own twice.
    const float friction = k.Friction * k.Friction;
    // Tipping about an edge: half the narrower side over half the height.
    const float across = k.Form == Shape::Drum ? k.Size.x : std::min(k.Size.x, std::abs(k.Size.z));
    const float height = k.Form == Shape::Drum ? std::abs(k.Size.y) : k.Size.y;
    return std::min(friction, height > 0.0f ? across / height : friction);
  }
  return 0.0f;
}

// Adds only the floor's own local position and the collider's centre, so the result is in the
// truck's space as long as Colliders sits at the truck's origin and nothing is turned or scaled.
// Without the floor or its box, the bed keeps its default values.
CargoBed FindCargoBed(const SceneObject& truck) {
  CargoBed bed;
  const SceneObject* floor = truck.FindChild("Colliders/BedFloor");
  const BoxCollider* box = floor ? floor->GetComponent<BoxCollider>() : nullptr;
  if (!box) return bed;
  const glm::vec3 at = floor->GetTransform().LocalPosition() + box->Center();
  const glm::vec3 size = box->Size();
  bed.Deck = at.y + size.y * 0.5f;
  bed.Width = size.x;
  bed.RearZ = at.z - size.z * 0.5f;
  bed.FrontZ = at.z + size.z * 0.5f;
  return bed;
}

// Fills the list in table order, so a CargoItems value is also the index of its load.
std::vector<SceneObject*> BuildCargoKinds(SceneObject& holder, const CargoBed& bed) {
  std::vector<SceneObject*> kinds;
  for (const KindModel& k : kKinds) kinds.push_back(Build(holder, k, bed));
  return kinds;
}

// Builds a new load on each call, without looking for an earlier one under the holder; an unknown
// name builds nothing and gives null.
SceneObject* BuildCargoKind(SceneObject& holder, std::string_view name, const CargoBed& bed) {
  for (const KindModel& k : kKinds)
    if (name == k.Name) return Build(holder, k, bed);
  return nullptr;
}

}  // namespace dm
