#pragma once
// The renderer's own share of a frame: CPU time of this thread over stretches without GL
// calls, apart from what the driver spends inside them.
#include "platform/engine/thread_time.h"

namespace dm {

// Adds the CPU time of a stretch without GL calls to a total.
using PrepareTimer = ThreadTimeSpan;

}  // namespace dm
