#pragma once
// The window tests' display: the one in $DISPLAY when there is one (scripts/test starts a
// virtual one for the whole run), else a private Xvfb started for this test program and
// stopped at its end. Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <string>

namespace dm::test {

// Whether a display is there; `why` says what went wrong when not.
bool DisplayReady(std::string* why);

}  // namespace dm::test
