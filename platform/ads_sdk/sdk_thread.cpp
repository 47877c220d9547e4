#include "platform/ads_sdk/sdk_thread.h"

#include <limits>

namespace dm {

SdkThread::SdkThread() : horizon_(-std::numeric_limits<double>::infinity()) {
  thread_ = std::thread([this] { Run(); });
}

SdkThread::~SdkThread() { Stop(); }

void SdkThread::Post(double due, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !task) return;
    tasks_.emplace(std::make_pair(due, nextSerial_++), std::move(task));
  }
  wake_.notify_one();
}

bool SdkThread::HasDueTask() const { return !tasks_.empty() && tasks_.begin()->first.first <= horizon_; }

// In lockstep the thread runs only while the logic thread waits here, so a task that is due
// at once (an event after a show, say) still runs inside the next grant and never alongside
// a frame.
bool SdkThread::MayRun() const { return HasDueTask() && (!lockstep_ || granting_); }

void SdkThread::AdvanceTo(double now, bool lockstep) {
  std::unique_lock lock(mutex_);
  if (now > horizon_) horizon_ = now;
  lockstep_ = lockstep;
  // Most frames have nothing due: then the thread sleeps on, with no wake-up to pay for.
  if (!HasDueTask()) return;
  granting_ = lockstep;
  wake_.notify_one();
  if (!lockstep) return;
  idle_.wait(lock, [this] { return stopping_ || (!busy_ && !HasDueTask()); });
  granting_ = false;
}

double SdkThread::Horizon() const {
  std::lock_guard lock(mutex_);
  return horizon_;
}

void SdkThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable() && !IsSdkThread()) thread_.join();
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

void SdkThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || MayRun(); });
    if (stopping_) break;
    auto node = tasks_.extract(tasks_.begin());
    busy_ = true;
    lock.unlock();
    node.mapped()();
    node = decltype(node)();  // the task's captures go before the frame may carry on
    lock.lock();
    busy_ = false;
    if (!HasDueTask()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace dm
