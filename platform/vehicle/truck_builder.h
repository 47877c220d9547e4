#pragma once
// Procedural pickups. A truck is one object tree:
//
//   <name>                 tag "Player"; Rigidbody, VehicleController, VehicleEngineSound
//     Colliders/           the compound: Chassis, BedFloor (the flat floor cargo rests on),
//                          Headboard, Tailgate, Cab, Hood
//     Body/                painted parts
//     Wheels/              WheelFL, WheelFR, WheelRL, WheelRR (turned and steered each frame)
//     Lights/              LowHeadLightHodler, HighHeadLightHodler, BrakeLightHolder,
//                          ReverseLightHolder, LeftIndicatorHolder, RightIndicatorHolder
//     CameraMounts/        FirstPersonCamera, WheelCameraPosition, OldWheelcamPos,
//                          FrontCameraPosition, RightSideCameraPoition,
//                          LeftSideCameraPosition, TopCameraPosition
//     SideMirrorLeft, SideMirrorRight
//     Exhaust              a ParticleSystem, not playing
//     EngineSound          the engine's audio sources
//
// Its origin is on the ground under the middle of the wheelbase; it faces +z.
#include <functional>
#include <string>
#include <vector>

#include "platform/vehicle/truck_catalog.h"

namespace dm {

class Engine;
class SceneObject;

// Builds a truck at the origin, active, inside a build scope of its own (so every part exists
// before the first component is created).
SceneObject* BuildTruck(Engine& engine, const TruckSpec& model);

// "Vehicles/Vehicle (" + number + ")", numbers from 1.
std::string TruckResourcePath(int number);

// The game's own additions to a truck, run after it is built and before its components are
// created (the driving helpers, cargo holders).
using TruckDecorator = std::function<void(SceneObject& truck, const TruckSpec& model, int number)>;

// Registers "Vehicles/Vehicle (1)" … "Vehicles/Vehicle (N)" for the given trucks, in order.
void RegisterTruckResources(Engine& engine, const std::vector<TruckSpec>& models, TruckDecorator decorate = {});

}  // namespace dm
