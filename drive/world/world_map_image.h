#pragma once
// A top-down picture of the country for the job board's maps: the ground's own paint, water,
// forests darker, roads (better roads pale, tracks brown) and a dot for every location. North
// (+z) is at the top; the picture covers the whole terrain square.
#include "drive/world/world_country.h"
#include "platform/render/texture.h"

namespace dm::World {

// A size x size RGBA picture, row 0 at the top.
TexturePtr RenderWorldMap(const Country& country, int size = 512);
// Where a world point falls on the picture, 0..1 from the left and from the top.
glm::vec2 MapPosition(const Country& country, glm::vec2 xz);

}  // namespace dm::World
