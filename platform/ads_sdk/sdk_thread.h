#pragma once
// The SDK's own thread: a queue of tasks, each due at a moment of the engine's real time.
//
// The thread never reads the engine's clock (a simulated clock is not safe to read from
// another thread). Instead the logic thread grants time once a frame with AdvanceTo, and the
// thread runs every task whose moment has been granted, in order of that moment (ties in
// posting order). In lockstep, AdvanceTo also waits until those tasks, and any due task they
// post, have run: the events they raise are then always delivered at the start of the next
// frame, which makes a headless run repeatable to the frame. Without lockstep the frame does
// not wait and delivery lands a frame or two later, as it would from a networked SDK.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace dm {

class SdkThread {
 public:
  SdkThread();
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Runs the task on this thread once `due` has been granted. Dropped after Stop.
  void Post(double due, std::function<void()> task);
  // Grants time up to `now` (never backwards).
  void AdvanceTo(double now, bool lockstep);
  // The latest granted moment (-infinity before the first grant).
  double Horizon() const;
  // Ends the thread after the task in progress; tasks still queued are dropped.
  void Stop();
  bool IsSdkThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();
  bool HasDueTask() const;  // with mutex_ held
  bool MayRun() const;      // with mutex_ held

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t nextSerial_ = 0;
  double horizon_;
  bool busy_ = false;
  bool granting_ = false;  // lockstep: the logic thread waits in AdvanceTo
  bool lockstep_ = true;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace dm
