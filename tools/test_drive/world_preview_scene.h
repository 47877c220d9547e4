#pragma once
// The developer's look at the drive's world: the Environment resource with the garage's
// mid-size truck at a start point of one location, the chase camera, the sky and the test
// drive's keys (F1 weather, F2 time, F3 quality, C camera, E engine, L lamps, R back to the
// start point). The location is the environment variable DM_PREVIEW_LOCATION, else the first one.
// Load it with `dunmarrow --scene WorldPreview`; the test drive's automation commands work
// here too.
#include <string_view>

namespace dm {

class AutomationDriver;
class Engine;

inline constexpr std::string_view kWorldPreviewSceneName = "WorldPreview";

void RegisterWorldPreviewScene(Engine& engine);

// world-go mud|ford|station|PLACE [N]: stands the truck at rest on a road short of the Nth
// mud patch, ford or fuel station, or on the Nth road into a location or junction, facing it.
void RegisterWorldPreviewAutomation(AutomationDriver& driver);

}  // namespace dm
