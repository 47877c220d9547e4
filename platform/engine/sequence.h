#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the engine between
// frames. A sequence suspends on one wait at a time; each wait names its clock.
//
//   Sequence Component::IntroCo() {
//     co_await WaitRealSeconds(3.0f);   // real time, ignores the time scale
//     co_await WaitSeconds(1.0f);       // game time, stands still at time scale 0
//     co_await WaitUntil([this] { return ready_; });
//     co_await OtherCo();               // runs a nested sequence to its end
//   }
//
// The engine owns the coroutine frame once the sequence is started; it is destroyed when it
// finishes, is stopped by name, or its owner is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace dm {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
  WaitKind Kind = WaitKind::None;
  double Until = 0.0;             // clock value that ends a timed wait
  long long Frame = 0;            // frame number at suspension, for NextFrame / EndOfFrame
  std::function<bool()> Condition;
};

class Sequence {
 public:
  struct promise_type {
    WaitState Wait;
    std::coroutine_handle<promise_type> Child;   // nested sequence being awaited
    std::coroutine_handle<promise_type> Parent;
    bool Done = false;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      Done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it as a child: the parent resumes when the child finishes.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().Child = handle_;
    handle_.promise().Parent = parent;
    handle_.promise().Wait = {};
    ownedByParent_ = true;
  }
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) {
      // A child awaited by its parent is destroyed together with the parent chain, by the
      // scheduler; only unstarted or finished-standalone frames are destroyed here.
      if (!ownedByParent_) handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
  bool ownedByParent_ = false;
};

namespace detail {
// Filled by the engine's scheduler so awaiters can stamp the clock at suspension.
struct SequenceClock {
  double GameTime = 0.0;
  double RealTime = 0.0;
  long long Frame = 0;
};
const SequenceClock& CurrentSequenceClock();

template <WaitKind K>
struct TimedWait {
  double Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    const SequenceClock& clock = CurrentSequenceClock();
    WaitState& wait = h.promise().Wait;
    wait.Kind = K;
    wait.Until = (K == WaitKind::GameSeconds ? clock.GameTime : clock.RealTime) + Seconds;
    wait.Frame = clock.Frame;
  }
  void await_resume() const noexcept {}
};

template <WaitKind K>
struct FrameWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    WaitState& wait = h.promise().Wait;
    wait.Kind = K;
    wait.Frame = CurrentSequenceClock().Frame;
  }
  void await_resume() const noexcept {}
};

struct UntilWait {
  std::function<bool()> Condition;
  bool await_ready() const { return Condition && Condition(); }
  void await_suspend(Sequence::Handle h) {
    WaitState& wait = h.promise().Wait;
    wait.Kind = WaitKind::Until;
    wait.Condition = std::move(Condition);
    wait.Frame = CurrentSequenceClock().Frame;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time: scaled by the time scale, so 0 holds the wait.
inline detail::TimedWait<WaitKind::GameSeconds> WaitSeconds(double seconds) { return {seconds}; }
// Seconds of real time, whatever the time scale.
inline detail::TimedWait<WaitKind::RealSeconds> WaitRealSeconds(double seconds) { return {seconds}; }
// Resumes in the next frame's sequence phase.
inline detail::FrameWait<WaitKind::NextFrame> WaitNextFrame() { return {}; }
// Resumes at the end of this frame, after drawing.
inline detail::FrameWait<WaitKind::EndOfFrame> WaitEndOfFrame() { return {}; }
// Resumes in the first sequence phase in which the condition holds (checked once a frame).
inline detail::UntilWait WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace dm
