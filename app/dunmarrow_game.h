#pragma once
// The game as the hosts see it: its scenes, its first scene and its automation queries.
#include "platform/host/host_session.h"

namespace dm {

GameDescription DunmarrowGame();

}  // namespace dm
