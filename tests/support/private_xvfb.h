#pragma once
// A private Xvfb for one test or benchmark process, for machines without a display.
#include <sys/types.h>

#include <string>

namespace dm::test {

// Starts Xvfb with one screen of the given geometry ("1920x1080x24") and points DISPLAY at it.
// -displayfd lets the server pick a free display number and report it once it accepts clients,
// so parallel processes never race for one. Returns the server's process id, or -1 with the
// reason in *error.
pid_t StartPrivateXvfb(const std::string& screen, std::string* error);
// Ends a server StartPrivateXvfb started and waits for it.
void StopPrivateXvfb(pid_t server);

}  // namespace dm::test
