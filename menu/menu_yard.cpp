// The 3D yard behind the menu: a gravel yard with a shed, fences, trees and drums under the live
// sky, and the garage's trucks on a lit turntable in the middle, seen by the menu's camera from
// a distance and by the garage's camera up close.
#include "environment/day_season_weather_system.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/turntable.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_engine_sound.h"

namespace dm {
namespace {

// `at` is local to `parent`, so pieces made under the turntable move with it; a null parent makes
// a top-level object. The object gets a renderer only, with no collider or body.
SceneObject* Solid(Engine& engine, SceneObject* parent, const char* name, MeshPtr mesh, glm::vec3 at, glm::vec4 color,
                   float roughness = 0.9f) {
  SceneObject* object = engine.CreateObject(name, parent);
  object->GetTransform().SetLocalPosition(at);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface.Color = color;
  renderer->Surface.Roughness = roughness;
  return object;
}

void BuildProps(Engine& engine, SceneObject* yard) {
  Solid(engine, yard, "Ground", Meshes::Plane({160, 160}), {0, 0, 0}, {0.36f, 0.42f, 0.24f, 1});
  // The disc is 0.04 thick and centred at 0.02, so its top lies just above the ground plane and
  // the two surfaces do not flicker through each other.
  Solid(engine, yard, "Gravel", Meshes::Cylinder(11.0f, 0.04f, 40), {0, 0.02f, 0}, {0.52f, 0.47f, 0.40f, 1});
  // The shed behind the turntable, with its roof and open door.
  Solid(engine, yard, "Shed", Meshes::Box({12, 5, 6}), {-2, 2.5f, -13}, {0.55f, 0.30f, 0.22f, 1});
  // The walls end at y = 5, and the roof, 0.4 thick and centred at 5.2, rests exactly on them. It
  // is one unit longer and wider, which gives an overhang of 0.5 on each side.
  Solid(engine, yard, "ShedRoof", Meshes::Box({13, 0.4f, 7}), {-2, 5.2f, -13}, {0.25f, 0.25f, 0.28f, 1}, 0.6f);
  // The shed's front face is at z = -13 + 3 = -10. The door slab spans -10 to -9.9, just in front
  // of the wall, since inside it the slab would not be seen.
  Solid(engine, yard, "ShedDoor", Meshes::Box({5, 3.6f, 0.1f}), {-2, 1.8f, -9.95f}, {0.12f, 0.10f, 0.09f, 1});
  for (int i = 0; i < 9; ++i) {
    // The nine posts run from x = -18 to 18. Each rail is centred 2.25 beyond its post, so it
    // begins at that post and covers one spacing of 4.5.
    const float x = -18.0f + float(i) * 4.5f;
    Solid(engine, yard, "FencePost", Meshes::Box({0.18f, 1.3f, 0.18f}), {x, 0.65f, -20}, {0.42f, 0.30f, 0.18f, 1});
    Solid(engine, yard, "FenceRail", Meshes::Box({4.5f, 0.12f, 0.08f}), {x + 2.25f, 1.0f, -20}, {0.46f, 0.33f, 0.2f, 1});
  }
  const glm::vec3 trees[] = {{-16, 0, -8}, {14, 0, -14}, {-20, 0, 6}, {18, 0, 2}, {9, 0, -24}, {-11, 0, -26}};
  for (const glm::vec3& at : trees) {
    Solid(engine, yard, "Trunk", Meshes::Cylinder(0.3f, 3.0f, 10), at + glm::vec3(0, 1.5f, 0), {0.35f, 0.24f, 0.15f, 1});
    // The crown's underside is at 4.2 - 2.2 = 2.0 and the trunk reaches 3.0, so the two overlap
    // and no gap shows.
    Solid(engine, yard, "Crown", Meshes::Sphere(2.2f, 8, 12), at + glm::vec3(0, 4.2f, 0), {0.20f, 0.38f, 0.18f, 1});
  }
  const glm::vec3 drums[] = {{6.5f, 0.45f, -7}, {7.4f, 0.45f, -6.6f}, {6.9f, 0.45f, -5.8f}};
  for (const glm::vec3& at : drums)
    Solid(engine, yard, "Drum", Meshes::Cylinder(0.32f, 0.9f, 14), at, {0.15f, 0.35f, 0.55f, 1}, 0.5f);
  Solid(engine, yard, "Pallet", Meshes::Box({1.2f, 0.9f, 1.0f}), {-7.5f, 0.45f, -6.5f}, {0.62f, 0.48f, 0.28f, 1});
}

// A garage truck that only stands on show: no physics, no engine, no player input.
void ParkForShow(SceneObject& truck) {
  // Each component is optional, so a truck lacking one is still parked.
  if (auto* controller = truck.GetComponent<VehicleController>()) {
    controller->ReadsPlayerInput = false;
    controller->SetEnabled(false);
  }
  // With the body off, physics does not move the truck away from its place on the table.
  if (auto* body = truck.GetComponent<Rigidbody>()) body->SetEnabled(false);
  if (auto* sound = truck.GetComponent<VehicleEngineSound>()) sound->SetEnabled(false);
  // Drops whatever tag the truck was created with, so a search by that tag does not find a display
  // truck.
  truck.SetTag("Untagged");
}

// `at` and `lookAt` must differ, since the view direction is their difference. Both of the menu's
// cameras get the same tag here, so the tag does not tell them apart; their enabled state does.
Camera* AddCamera(Engine& engine, const char* name, glm::vec3 at, glm::vec3 lookAt, float fov) {
  SceneObject* object = engine.CreateObject(name);
  object->SetTag("MainCamera");
  object->GetTransform().SetPositionAndRotation(at, LookRotation(lookAt - at));
  auto* camera = object->AddComponent<Camera>();
  camera->FieldOfViewDegrees = fov;
  camera->NearClip = 0.2f;
  camera->FarClip = 600.0f;
  return camera;
}

}  // namespace

// Fills the menu's truck lists, holder and cameras and the chooser's vehicle lights, so
// `parts.engine`, `parts.menu` and `parts.chooser` must be set before the call.
void BuildYard(MenuSceneParts& parts) {
  Engine& engine = *parts.engine;
  GamePlayUIController& menu = *parts.menu;
  SceneObject* yard = engine.CreateObject("Yard");
  BuildProps(engine, yard);

  // The disc is 0.16 thick and centred at 0.08, so it stands on y = 0 with its top at 0.16. Rim,
  // lamp and truck holder are its children and follow its rotation.
  SceneObject* table = Solid(engine, nullptr, "Turntable", Meshes::Cylinder(3.8f, 0.16f, 48), {0, 0.08f, 0},
                             {0.30f, 0.30f, 0.32f, 1}, 0.35f);
  table->AddComponent<Turntable>();
  // Slightly wider and lower than the disc: it spans y = 0 to 0.1, so it shows as a ring around
  // the foot.
  Solid(engine, table, "Rim", Meshes::Cylinder(3.95f, 0.1f, 48), {0, -0.03f, 0}, {0.85f, 0.62f, 0.18f, 1}, 0.4f);
  SceneObject* lamp = engine.CreateObject("TurntableLamp", table);
  lamp->GetTransform().SetLocalPosition({0, 6.0f, 0});
  auto* lampLight = lamp->AddComponent<PointLight>();
  lampLight->Intensity = 0.8f;
  // The table's edge is about 7.1 from the lamp (6 up, 3.8 out), well within this range.
  lampLight->Range = 12.0f;

  const std::vector<TruckSpec> specs = DefaultTruckSpecs();
  // Resource paths count from 1. Finding the first one is taken to mean that the whole set is
  // registered, so building the menu again does not register it twice.
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, specs);
  SceneObject* holder = engine.CreateObject("VehiclesHolder", table);
  // The disc's centre plus 0.08 is its top surface, where the trucks stand.
  holder->GetTransform().SetLocalPosition({0, 0.08f, 0});
  for (std::size_t i = 0; i < specs.size(); ++i) {
    SceneObject* truck = engine.Instantiate(TruckResourcePath(int(i) + 1), holder);
    // A truck that cannot be created is left out of every list below, so the lists stay in step
    // with each other but not necessarily with `specs`. If the second of three failed, the third
    // would take index 1.
    if (!truck) continue;
    ParkForShow(*truck);
    truck->GetTransform().SetLocalPosition({0, 0, 0});
    // The trucks all share one spot, so they start hidden and are meant to be shown one at a time.
    truck->SetActive(false);
    menu.Trucks.push_back(truck->Handle());
    const TruckSpec& spec = specs[i];
    // These lists are read in parallel with `Trucks`: one index means one truck, so a push must
    // not be skipped for a single list.
    menu.TruckWeight.push_back(spec.Mass);
    menu.TruckSpeed.push_back(spec.TopSpeed);
    menu.TruckTorque.push_back(spec.PeakTorque);
    menu.TruckRpm.push_back(spec.MaxEngineRPM);
    menu.TruckFuelCapacity.push_back(spec.FuelCapacity);
    // The path has to match the truck's object names letter for letter, odd spelling included. A
    // truck adds up to two entries, so `VehicleLights` does not share its index with `Trucks`.
    if (SceneObject* low = truck->FindChild("Lights/LowHeadLightHodler")) parts.chooser->VehicleLights.push_back(low->Handle());
    if (SceneObject* tail = truck->FindChild("Lights/BrakeLightHolder")) parts.chooser->VehicleLights.push_back(tail->Handle());
  }
  holder->SetActive(false);  // the set-up shows it
  menu.VehiclesHolder = holder->Handle();

  Camera* mainCamera = AddCamera(engine, "MainCamera", {7.8f, 2.6f, 8.6f}, {1.7f, 0.9f, -1.85f}, 50.0f);
  Camera* garageCamera = AddCamera(engine, "TruckSelectionCamera", {6.0f, 2.3f, 6.8f}, {1.2f, 0.9f, -1.2f}, 48.0f);
  // Both cameras exist from the start, but only the main one is enabled, so the menu opens on the
  // distant view.
  garageCamera->SetEnabled(false);
  menu.MainCamera = mainCamera->HandleAs<Camera>();
  menu.TruckSelectionCamera = garageCamera->HandleAs<Camera>();

  SkySystem& sky = SkySystem::Instance();
  // With the clock stopped and automatic weather off, the sky does not drift away from what was
  // last set.
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  sky.AssignCamera(mainCamera);
}

}  // namespace dm
