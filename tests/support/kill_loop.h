#pragma once
// Kill -9 loops: run a writer in a child process, SIGKILL it at a random moment, let the parent
// check what survived, and repeat. Shared by every store that promises to survive a kill.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace dm::test {

struct KillLoopOptions {
  int rounds = 200;
  // Each child is killed after a uniformly random delay in [0, maxDelay], counted from the
  // child's Ready() call...
  std::chrono::microseconds maxDelay{10000};
  // ...except every startupKillEvery-th round, whose delay counts from the fork, so kills also
  // land in the child's start-up (opening a store, recovering its journal). 0 turns that off.
  int startupKillEvery = 4;
  // 0 picks a seed from the clock; the summary names the seed so a failing run can be replayed.
  uint32_t seed = 0;
  // A child that has not called Ready() by then fails the loop (it has crashed or hung).
  std::chrono::milliseconds readyTimeout{10000};
};

// What a child shares with its parent, in memory that survives the child's death.
class KillLoopChannel {
 public:
  // The child is under way; the parent's random delay starts now.
  void Ready() { ready_.store(true, std::memory_order_release); }
  // The child finished a step that must survive the kill; the parent gets the last value.
  void Report(int64_t value) {
    reported_.store(value, std::memory_order_release);
    hasReported_.store(true, std::memory_order_release);
  }

 private:
  friend struct KillLoopChannelAccess;
  std::atomic<bool> ready_{false};
  std::atomic<bool> hasReported_{false};
  std::atomic<int64_t> reported_{0};
};

// One finished round, as the parent's check sees it.
struct KillRound {
  int index = 0;
  bool killed = false;        // false: the child returned before the kill came
  bool waitedForReady = false;  // the delay counted from Ready(), not from the fork
  bool hasReported = false;   // the child called Report at least once
  int64_t lastReported = 0;   // the last value it reported
};

struct KillLoopSummary {
  std::string failure;  // empty when every round passed
  uint32_t seed = 0;
  int killed = 0;
  int finishedEarly = 0;
};

// Runs child in a fresh fork each round and kills it with SIGKILL; afterwards the parent calls
// check, which returns "" when what survived is fine, or what is wrong (the loop stops there).
// The child must not use resources it inherited open from the parent (close stores before).
// A child that returns exits with 0; one that throws or exits otherwise fails the loop.
KillLoopSummary RunKillLoop(const KillLoopOptions& options, const std::function<void(KillLoopChannel&)>& child,
                            const std::function<std::string(const KillRound&)>& check);

}  // namespace dm::test
