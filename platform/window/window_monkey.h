#pragma once
// The monkey: random player input for a while, as real SDL events through the window's own
// input path, to find what breaks under input no test thought of.
//
//   monkey SECONDS [SEED]
//
// Each frame it may click or drag the mouse, tap with one or two fingers, press or hold keys,
// press controller buttons or move its sticks and triggers. Most pointer presses go to the
// centre of a widget a player could press now (so it goes through the game's screens); the
// rest land anywhere. Runs until SECONDS of the game's real time have passed or the game asks
// to quit, and prints {"monkey": {seed, seconds, frames, actions by kind, scenes seen, quit}} (the seed
// also first, on a line of its own, so a run that crashes can be replayed).
// The same seed gives the same input (the game's own timing may still differ).
#include "platform/window/window_commands.h"

namespace dm {

void RegisterWindowMonkey(AutomationDriver& driver, const WindowCommandParts& parts);

}  // namespace dm
