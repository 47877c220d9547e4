#pragma once
// How see-through the on-screen driving controls are, as the player stored it ("Transparency",
// 0 clear to 1 solid): the drive, the tutorial and the settings' preview all read it here, so a
// missing or out-of-range value means the same everywhere (solid, or the nearest end).
namespace dm {

float StoredControlTransparency();

}  // namespace dm
