#pragma once
// The ground's detail map, made procedurally: red is grass (blades and tufts), green grit
// (pebbles, ruts and dried mud), blue rock (cracks and lichen), each a grey pattern around
// 0.5 that tiles seamlessly. The terrain mixes them per pixel by its slope and road shares.
#include "platform/render/texture.h"

namespace dm::World {

inline constexpr int GroundDetailSize = 256;
// A fresh map; the same every time.
TexturePtr MakeGroundDetailMap();

}  // namespace dm::World
