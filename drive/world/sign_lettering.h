#pragma once
// Signboards that name a place: a board sized to its name with the name in raised block
// capitals on both faces, reading left to right from either side. Letters are a 5 x 7 pixel
// alphabet; runs of pixels become boxes merged into the board's one mesh.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace dm::World {

// The board runs along +z from z = 0, its faces along x; `pixel` metres per letter pixel.
// Letters other than A-Z (any case) are left as spaces.
MeshPtr SignBoard(std::string_view name, glm::vec4 board, glm::vec4 letters, float pixel = 0.05f);
// The board's length for that name, metres.
float SignBoardLength(std::string_view name, float pixel = 0.05f);

}  // namespace dm::World
