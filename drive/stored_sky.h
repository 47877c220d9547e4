#pragma once
// The player's stored time of day and weather put on the sky at drive start, with the
// chooser's own tables: the sky stops moving on its own, then the time, then the weather.
namespace dm {
void ApplyStoredSky();
}
