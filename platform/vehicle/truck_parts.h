#pragma once
// Shared by the truck builder's files: the layout derived from a model, and short-hands for
// mesh parts, colliders and empty mounts. Private to the vehicle package.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/wheel_settings.h"

namespace dm {

class CabInstruments;
class SceneObject;

// Where the parts of one truck go, in its own frame (origin on the ground under the middle
// of the wheelbase, +z forward, +x right).
struct TruckLayout {
  float HalfLength = 0, HalfWidth = 0;
  float Deck = 0;          // the bed floor's top
  float HoodTop = 0;
  float Roof = 0;
  float BedRear = 0, BedFront = 0;
  float CabRear = 0, CabFront = 0;
  float FrontAxle = 0, RearAxle = 0;
  float SuspensionRest = 0;
  float ConnectionHeight = 0;  // the wheels' hard points
  // The cab's glasshouse: the windows' lower edge, how far the windscreen's top leans back,
  // and the driver's eyes (the driver sits on the left).
  float Beltline = 0;
  float CabFloor = 0;  // inside the lower body, below the bed's deck
  float ScreenRake = 0;
  glm::vec3 Eye{0.0f};

  static TruckLayout For(const TruckSpec& model);
  float CabMiddle() const { return (CabRear + CabFront) * 0.5f; }
  float BedMiddle() const { return (BedRear + BedFront) * 0.5f; }
};

// Spring stiffness per kg of truck, shared by the layout (to place the hard points so the
// wheels stand on the ground at rest) and the wheel settings. Soft enough (about 1.4 Hz) that
// a working truck visibly leans in bends and nods under braking and pulling away.
inline constexpr float TruckSuspensionStiffness = 18.0f;
// How much of the tyres' side force rolls the body: below 1 keeps a tall truck on its wheels
// in a hard turn, high enough that the lean reads as a loaded pickup's.
inline constexpr float TruckRollInfluence = 0.7f;

namespace TruckParts {

Material Paint(const glm::vec4& colour, float roughness = 0.55f);
// A lamp lit by its holder: glowing, unaffected by the sun.
Material Glow(const glm::vec3& light);
SceneObject* Empty(SceneObject* parent, std::string name, const glm::vec3& position,
                   const glm::quat& rotation = glm::quat(1, 0, 0, 0));
SceneObject* Box(SceneObject* parent, std::string name, const glm::vec3& size, const glm::vec3& position,
                 const Material& material);
SceneObject* Part(SceneObject* parent, std::string name, MeshPtr mesh, const glm::vec3& position,
                  const Material& material, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
// A solid box in the truck's compound.
void Collider(SceneObject* parent, std::string name, const glm::vec3& size, const glm::vec3& centre, float friction);

}  // namespace TruckParts

// The builder's parts, one file each.
void BuildTruckBody(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);
std::vector<WheelSettings> BuildTruckWheels(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);
void BuildTruckLights(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);
void BuildTruckMounts(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);
// The cab's shell, cockpit and instruments (truck_cab.cpp, cab_dashboard.cpp).
void BuildTruckCab(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);
void BuildCabDashboard(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout, CabInstruments& instruments);
// The side mirrors with their live views (truck_mirrors.cpp).
void BuildTruckMirrors(SceneObject& truck, const TruckSpec& model, const TruckLayout& layout);

}  // namespace dm
