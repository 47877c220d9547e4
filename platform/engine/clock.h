#pragma once
// The engine's source of real time. The window uses the steady clock; the headless host and
// tests use a simulated clock that only moves when told to, so a 24-hour countdown can be
// tested in milliseconds.
#include <chrono>

namespace dm {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start; never decreases.
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class SimulatedClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }

 private:
  double now_ = 0.0;
};

}  // namespace dm
