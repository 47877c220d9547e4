#pragma once
// The menu scene's procedural content, named from assets/scenes/game_play.json by generator:
//   MenuYard       the yard's ground, shed, fences, trees and drums (under the named object)
//   MenuTurntable  the lit turntable with the garage's six trucks parked for show on it
//   CountryMap     the top-down picture of the drive's country (under the map's object)
//   PlacePins      a pin button per place, each calling `call` with the place's name
//   PlaceRings     the gold ring per place that marks a chosen one (with a "START"/"FINISH" tag)
//   PlaceMarkers   the search's marker per place, with the box trigger the sweep touches
// Places are the drive's locations, where they lie on the map.
#include <glm/glm.hpp>

namespace dm {

namespace World {
struct Description;
}

// The job board's map rect; the country's square fills its height, centred.
inline constexpr glm::vec2 kMenuMap{864, 520};
// Where a world point (x east, z north, metres) falls on the map, 0..1 from its lower left.
glm::vec2 MenuMapPoint(const World::Description& world, glm::vec2 xz);

void RegisterMenuGenerators();

}  // namespace dm
