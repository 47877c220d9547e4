/*
 * Fetches an engine's lighting state from its services, creating it with default values on first
 * request.
 */
#include "platform/render/render_environment.h"

#include "platform/engine/engine.h"

namespace dm {

RenderEnvironment& RenderEnvironment::Of(Engine& engine) { return engine.Services().FindOrEmplace<RenderEnvironment>(); }

RenderEnvironment& RenderEnvironment::Current() { return Of(Engine::Current()); }

}  // namespace dm
