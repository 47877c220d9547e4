#pragma once
// The drive's world as engine resources:
//   "GamePlay/Environment"   the whole country: terrain, water, roads' props, locations with
//                            their start points ("StartingPoint/<location>", each point's first
//                            child a "SelectCargo" trigger) and finish spots ("FinishPoints/
//                            <location>", a ToggleFinishPoint choosing one "FinishPoint"
//                            trigger), fuel stations ("RefillPetrol"), mud ("MudPatch"), fords
//                            and the lake ("water"), forests, fields, fences, signposts, the
//                            scenery zones (EnvToggle) and the mini-map's location marks.
//   "GamePlay/<zone>"        the detail of one scenery zone, loaded while the truck is inside.
//   "MiniMap/<a>/To<b>"      the route from location a to b over the roads, its first child
//                            the line drawn on the mini-map layer (inactive until shown).
#include <string>
#include <string_view>

#include "drive/world/world_country.h"

namespace dm {
class Engine;
class SceneObject;
}

namespace dm::World {

// Layers of the world's objects: the mini-map's marks and route lines are seen only by a
// camera whose culling mask includes MiniMapLayer.
inline constexpr int MiniMapLayer = 8;
inline constexpr float MiniMapLift = 6.0f;  // route lines float this far over the ground
// Location marks float higher, out of reach of anything on the ground: the mark's trigger
// (ToggleMiniMap) destroys whatever enters it, meant for the route line's end alone.
inline constexpr float MiniMapMarkLift = 30.0f;
inline constexpr float MiniMapMarkRadius = 12.0f;

// The country of assets/data/world.json; nullptr (with the reason, also logged) when the file
// is bad. Make it once and share it: the heights are the costly part of a world.
CountryPtr LoadCountry(std::string* error = nullptr);

// Registers the three kinds of resource above for `country`.
void RegisterWorldResources(Engine& engine, CountryPtr country);

// The objects themselves, for the resources and for tests.
SceneObject* BuildEnvironment(Engine& engine, const Country& country);
SceneObject* BuildZone(Engine& engine, const Country& country, const Zone& zone);
SceneObject* BuildMiniMapRoute(Engine& engine, const Country& country, const Route& route);

std::string MiniMapRoutePath(std::string_view from, std::string_view to);

}  // namespace dm::World
