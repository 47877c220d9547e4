/*
 * Forks a child for each round, lets it run the caller's function, ends it with SIGKILL after a
 * random delay and has the parent judge the outcome. The child signals through atomics in one
 * shared mapping, which is made anew before each fork and read again after the child is reaped.
 * The first failure of any kind ends the loop and is named in the summary, together with the seed
 * that drew the delays.
 */
#include "tests/support/kill_loop.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <random>
#include <thread>

namespace dm::test {

struct KillLoopChannelAccess {
  static bool Ready(const KillLoopChannel& channel) { return channel.ready_.load(std::memory_order_acquire); }
  // The flag is read before the value, the reverse of the order Report() stores them in. A flag
  // seen as true therefore guarantees that the value beside it is a reported one, even if the kill
  // fell between two stores.
  static void Fill(const KillLoopChannel& channel, KillRound* round) {
    round->hasReported = channel.hasReported_.load(std::memory_order_acquire);
    round->lastReported = channel.reported_.load(std::memory_order_acquire);
  }
};

namespace {

// One channel in an anonymous shared mapping, so what the child stores is still there after
// SIGKILL. The atomics are lock-free, which makes them valid across processes.
class SharedChannel {
 public:
  SharedChannel() {
    static_assert(std::atomic<int64_t>::is_always_lock_free);
    memory_ = mmap(nullptr, sizeof(KillLoopChannel), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory_ == MAP_FAILED) memory_ = nullptr;
  }
  ~SharedChannel() {
    if (memory_) munmap(memory_, sizeof(KillLoopChannel));
  }
  SharedChannel(const SharedChannel&) = delete;
  SharedChannel& operator=(const SharedChannel&) = delete;

  bool valid() const { return memory_ != nullptr; }
  // Constructing in place puts all three atomics back to their initial values, so a round can't
  // see the previous child's Ready() or report. Call it before the fork and only when valid()
  // holds.
  KillLoopChannel* Fresh() { return new (memory_) KillLoopChannel(); }

 private:
  void* memory_ = nullptr;
};

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
  return "ended with status " + std::to_string(status);
}

// Waits for Ready() or the child's end. Returns false on timeout.
bool AwaitReady(pid_t pid, const KillLoopChannel& channel, std::chrono::milliseconds timeout, bool* exited,
                int* status) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!KillLoopChannelAccess::Ready(channel)) {
    // A child that ends before Ready() is reaped here. The caller must then use this status and
    // not wait for the pid again.
    if (waitpid(pid, status, WNOHANG) == pid) {
      *exited = true;
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

}  // namespace

KillLoopSummary RunKillLoop(const KillLoopOptions& options, const std::function<void(KillLoopChannel&)>& child,
                            const std::function<std::string(const KillRound&)>& check) {
  KillLoopSummary summary;
  summary.seed = options.seed ? options.seed
                              : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(summary.seed);
  std::uniform_int_distribution<int64_t> delayUs(0, options.maxDelay.count());
  SharedChannel shared;
  if (!shared.valid()) {
    summary.failure = "cannot map the memory shared with the child";
    return summary;
  }
  for (int round = 0; round < options.rounds; ++round) {
    KillLoopChannel* channel = shared.Fresh();
    // With startupKillEvery at 4, rounds 3, 7, 11 and so on count their delay from the fork.
    const bool fromFork = options.startupKillEvery > 0 && round % options.startupKillEvery == options.startupKillEvery - 1;
    const auto delay = std::chrono::microseconds(delayUs(random));
    std::fflush(nullptr);  // else the child would write the parent's buffered output again
    const pid_t pid = fork();
    if (pid < 0) {
      summary.failure = "round " + std::to_string(round) + ": fork failed";
      return summary;
    }
    if (pid == 0) {
      int code = 0;
      try {
        child(*channel);
      } catch (...) {
        code = 70;
      }
      // _exit skips the atexit handlers and static destructors copied from the parent, and keeps
      // the child from returning into the parent's loop.
      _exit(code);
    }
    bool exited = false;
    int status = 0;
    if (!fromFork && !AwaitReady(pid, *channel, options.readyTimeout, &exited, &status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      summary.failure = "round " + std::to_string(round) + ": the child never became ready";
      return summary;
    }
    if (!exited) {
      std::this_thread::sleep_for(delay);
      kill(pid, SIGKILL);  // a child that has already ended is a zombie until reaped: still ours
      waitpid(pid, &status, 0);
    }
    KillRound info;
    info.index = round;
    info.waitedForReady = !fromFork;
    // The status tells who won the race: a child that returned just before the signal still shows
    // a plain exit and counts as finishedEarly.
    info.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    KillLoopChannelAccess::Fill(*channel, &info);
    if (!info.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      summary.failure = "round " + std::to_string(round) + ": the child " + DescribeStatus(status);
      return summary;
    }
    ++(info.killed ? summary.killed : summary.finishedEarly);
    if (std::string problem = check(info); !problem.empty()) {
      summary.failure = "round " + std::to_string(round) + ": " + problem;
      return summary;
    }
  }
  return summary;
}

}  // namespace dm::test
