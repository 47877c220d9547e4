// Four wheels: their raycast settings and the visuals the controller turns and steers.
// Front wheels steer; every wheel is driven on a four-wheel-drive truck, the rear pair
// otherwise; the rear pair takes the hand brake.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {

std::vector<WheelSettings> BuildTruckWheels(SceneObject& truck, const TruckSpec& model, const TruckLayout& l) {
  using namespace TruckParts;
  SceneObject* holder = Empty(&truck, "Wheels", glm::vec3(0.0f));
  const Material rubber = Paint({0.07f, 0.07f, 0.08f, 1.0f}, 0.95f);
  const Material rim = Paint(model.TrimColour * glm::vec4(1.6f, 1.6f, 1.6f, 1.0f), 0.3f);
  // Cylinders stand along y; a wheel's axle is x.
  const glm::quat axleAlongX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  const MeshPtr tyre = Meshes::Cylinder(model.WheelRadius, model.WheelWidth, 28);
  const MeshPtr hub = Meshes::Cylinder(model.WheelRadius * 0.6f, model.WheelWidth + 0.02f, 20);
  const MeshPtr spoke = Meshes::Box({model.WheelWidth + 0.03f, model.WheelRadius * 1.1f, 0.07f});

  struct Corner {
    const char* Name;
    float Side;
    bool Front;
  };
  const Corner corners[] = {{"WheelFL", -1, true}, {"WheelFR", 1, true}, {"WheelRL", -1, false}, {"WheelRR", 1, false}};
  std::vector<WheelSettings> wheels;
  for (const Corner& c : corners) {
    const float axle = c.Front ? l.FrontAxle : l.RearAxle;
    const glm::vec3 centre(c.Side * model.TrackWidth * 0.5f, model.WheelRadius, axle);
    SceneObject* wheel = Empty(holder, c.Name, centre);
    Part(wheel, "Tyre", tyre, glm::vec3(0.0f), rubber, axleAlongX);
    Part(wheel, "Hub", hub, glm::vec3(0.0f), rim, axleAlongX);
    // Two crossed spokes make the wheel's turning visible.
    Part(wheel, "Spoke", spoke, glm::vec3(0.0f), rim);
    Part(wheel, "Spoke2", spoke, glm::vec3(0.0f), rim, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));

    WheelSettings w;
    w.Connection = {centre.x, l.ConnectionHeight, axle};
    w.Radius = model.WheelRadius;
    w.SuspensionRestLength = l.SuspensionRest;
    w.SuspensionStiffness = TruckSuspensionStiffness;
    w.RollInfluence = TruckRollInfluence;
    w.FrictionSlip = model.Grip;
    w.Steered = c.Front;
    w.Driven = model.FourWheelDrive || !c.Front;
    w.HandBraked = !c.Front;
    w.Visual = wheel->Handle();
    wheels.push_back(w);
  }
  return wheels;
}

}  // namespace dm
