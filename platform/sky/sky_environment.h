#pragma once
// Turns the sun's and moon's places and the weather of the moment into what the renderer
// draws with: the clear-sky palette for the sun's height, greyed and darkened by cloud,
// whitened by fog, darkened and glossed by rain, lit up by lightning.
#include "platform/render/render_environment.h"
#include "platform/sky/celestial.h"
#include "platform/sky/weather_preset.h"

namespace dm {

// lightningFlash 0..1 from the storm of the moment.
RenderEnvironment ComposeEnvironment(const CelestialState& sky, const WeatherState& weather, float lightningFlash);

}  // namespace dm
