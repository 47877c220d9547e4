#include "platform/physics/physics_world.h"
