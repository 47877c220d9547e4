#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the engine between
// frames. A sequence suspends on one wait at a time (which may combine several);
// each wait names its clock, and the clock is its own engine's.
//
//   Sequence Component::IntroCo() {
//     co_await WaitRealSeconds(3.0f);   // real time, ignores the time scale
//     co_await WaitSeconds(1.0f);       // game time, stands still at time scale 0
//     co_await WaitUntil([this] { return ready_; });
//     co_await WaitAny(WaitRealSeconds(5.0f), WaitUntil([this] { return skipped_; }));
//     co_await OtherCo();               // runs a nested sequence to its end
//   }
//
// The engine owns the coroutine frame once the sequence is started; it is destroyed when it
// finishes, is stopped by name, or its owner is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace dm {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Any, All };

struct WaitState {
  WaitKind Kind = WaitKind::None;
  double Until = 0.0;             // clock value that ends a timed wait
  long long Frame = 0;            // frame number at suspension, for NextFrame / EndOfFrame
  std::function<bool()> Condition;
  std::vector<WaitState> Parts;   // the waits of an Any or an All
  bool Ended = false;             // a part of an All that has ended stays ended
};

namespace detail {
struct SequenceClock;
}

class Sequence {
 public:
  struct promise_type {
    WaitState Wait;
    const detail::SequenceClock* Clock = nullptr;  // its engine's, set before each resume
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
// The clock of the engine that runs a sequence, as its scheduler last set it. Each promise
// points at its own engine's, so engines on different threads never share one.
struct SequenceClock {
  double GameTime = 0.0;
  double RealTime = 0.0;
  long long Frame = 0;
};

inline const SequenceClock& ClockOf(Sequence::Handle h) {
  // The scheduler sets it before every resume; a sequence is only ever resumed by it.
  return *h.promise().Clock;
}

template <WaitKind K>
struct TimedWait {
  double Seconds;
  bool Ready() const noexcept { return false; }
  WaitState Stamp(const SequenceClock& clock) const {
    WaitState wait;
    wait.Kind = K;
    wait.Until = (K == WaitKind::GameSeconds ? clock.GameTime : clock.RealTime) + Seconds;
    wait.Frame = clock.Frame;
    return wait;
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { h.promise().Wait = Stamp(ClockOf(h)); }
  void await_resume() const noexcept {}
};

template <WaitKind K>
struct FrameWait {
  bool Ready() const noexcept { return false; }
  WaitState Stamp(const SequenceClock& clock) const {
    WaitState wait;
    wait.Kind = K;
    wait.Frame = clock.Frame;
    return wait;
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { h.promise().Wait = Stamp(ClockOf(h)); }
  void await_resume() const noexcept {}
};

struct UntilWait {
  std::function<bool()> Condition;
  bool Ready() const { return Condition && Condition(); }
  WaitState Stamp(const SequenceClock& clock) const {
    WaitState wait;
    wait.Kind = WaitKind::Until;
    wait.Condition = Condition;
    wait.Frame = clock.Frame;
    return wait;
  }
  bool await_ready() const { return Ready(); }
  void await_suspend(Sequence::Handle h) const { h.promise().Wait = Stamp(ClockOf(h)); }
  void await_resume() const noexcept {}
};

// Several waits as one: Any ends with the first of its waits to end, All once every one of
// them has ended (each counts from the moment it ends, so an end-of-frame wait and a
// next-frame wait are both met by the next frame). Combinations nest.
template <WaitKind K, class... Waits>
struct CombinedWait {
  static_assert(sizeof...(Waits) > 0, "combine at least one wait");
  std::tuple<Waits...> Parts;
  bool Ready() const {
    return std::apply(
        [](const auto&... part) { return K == WaitKind::Any ? (part.Ready() || ...) : (part.Ready() && ...); },
        Parts);
  }
  WaitState Stamp(const SequenceClock& clock) const {
    WaitState wait;
    wait.Kind = K;
    wait.Frame = clock.Frame;
    std::apply(
        [&](const auto&... part) {
          (wait.Parts.push_back(part.Stamp(clock)), ...);
        },
        Parts);
    // A condition that already holds has ended: All does not wait for it to hold again.
    std::size_t i = 0;
    std::apply([&](const auto&... part) { ((wait.Parts[i++].Ended = part.Ready()), ...); }, Parts);
    return wait;
  }
  bool await_ready() const { return Ready(); }
  void await_suspend(Sequence::Handle h) const { h.promise().Wait = Stamp(ClockOf(h)); }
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
// Resumes when the first of the waits ends (WaitAny(WaitSeconds(5), WaitUntil(skipped))).
template <class... Waits>
detail::CombinedWait<WaitKind::Any, std::decay_t<Waits>...> WaitAny(Waits&&... waits) {
  return {{std::forward<Waits>(waits)...}};
}
// Resumes when every one of the waits has ended, in the phase in which the last one ends.
template <class... Waits>
detail::CombinedWait<WaitKind::All, std::decay_t<Waits>...> WaitAll(Waits&&... waits) {
  return {{std::forward<Waits>(waits)...}};
}

}  // namespace dm
