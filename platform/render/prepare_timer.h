#pragma once
// The renderer's own share of a frame: CPU time of this thread over stretches without GL
// calls, apart from what the driver spends inside them.
#include <ctime>

namespace dm {

// CPU time of this thread, in milliseconds: the renderer's own work, which a loaded machine
// (or a software GL driver's worker threads) cannot inflate the way wall time can.
inline double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Adds the CPU time of a stretch without GL calls to a total.
class PrepareTimer {
 public:
  explicit PrepareTimer(double& total) : total_(total), start_(ThreadMilliseconds()) {}
  ~PrepareTimer() { total_ += ThreadMilliseconds() - start_; }
  PrepareTimer(const PrepareTimer&) = delete;
  PrepareTimer& operator=(const PrepareTimer&) = delete;

 private:
  double& total_;
  double start_;
};

}  // namespace dm
