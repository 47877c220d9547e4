#pragma once
// Where things stand on the test-drive ground. World coordinates, metres: the terrain is a
// square 512 m across centred on the origin, +y up. The dirt track is a stadium loop round the
// middle: two straights along x joined by half circles; the truck starts on the south
// straight heading east (+x), with the mud patch further down the same straight, the fuel
// station beside the start and the pond inside the loop.
#include <glm/glm.hpp>

namespace dm::TestDriveLayout {

// Terrain: 257 x 257 samples, 2 m apart.
inline constexpr int TerrainSamples = 257;
inline constexpr float TerrainSpacing = 2.0f;
inline constexpr float TerrainHalfSize = 0.5f * TerrainSpacing * float(TerrainSamples - 1);  // 256

// The track's centreline: the points at TrackRadius from the segment between the two
// TrackCentre points.
inline constexpr float TrackCentreX = 100.0f;  // the half circles' centres sit at (±100, 0)
inline constexpr float TrackRadius = 90.0f;
inline constexpr float TrackHalfWidth = 4.5f;
inline constexpr float TrackShoulder = 7.0f;  // the ground blends back to the hills over this

// The truck's start: on the south straight, facing east.
inline constexpr glm::vec2 StartPoint{-85.0f, -TrackRadius};
inline constexpr float StartHeadingDegrees = 90.0f;

// The muddy stretch of the south straight.
inline constexpr glm::vec2 MudCentre{62.0f, -TrackRadius};
inline constexpr glm::vec2 MudSize{16.0f, 12.0f};  // along x, across z

// A shallow pond inside the loop.
inline constexpr glm::vec2 PondCentre{-25.0f, 15.0f};
inline constexpr float PondRadius = 20.0f;
inline constexpr float PondDepth = 0.9f;

// The fuel station south of the start, its forecourt opening onto the track.
inline constexpr glm::vec2 StationCentre{-55.0f, -118.0f};
inline constexpr glm::vec2 StationPadSize{34.0f, 30.0f};

}  // namespace dm::TestDriveLayout
