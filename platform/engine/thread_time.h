#pragma once
// CPU time of the calling thread: the game's own share of a frame, which a loaded machine (or a
// software GL driver's worker threads) cannot inflate the way wall time can.
#include <ctime>

namespace dm {

// In milliseconds.
inline double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Adds this thread's CPU time over its own lifetime to a total.
class ThreadTimeSpan {
 public:
  explicit ThreadTimeSpan(double& total) : total_(total), start_(ThreadMilliseconds()) {}
  ~ThreadTimeSpan() { total_ += ThreadMilliseconds() - start_; }
  ThreadTimeSpan(const ThreadTimeSpan&) = delete;
  ThreadTimeSpan& operator=(const ThreadTimeSpan&) = delete;

 private:
  double& total_;
  double start_;
};

}  // namespace dm
