/*
 * Tests the SDK thread's queue of timed tasks. Post() files a task under a moment and AdvanceTo()
 * grants time up to a horizon, which lets due tasks run on the SDK thread. With true as its second
 * argument the call waits for them, so a test can read the journal straight afterwards.
 */
#include "platform/ads_sdk/sdk_thread.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace dm::test {
namespace {

struct Journal {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
  void Add(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
};

TEST(SdkThread, RunsOnlyGrantedTasksInOrderOfTheirMomentOnItsOwnThread) {
  Journal journal;
  SdkThread thread;
  thread.Post(1.0, [&] { journal.Add("late"); });
  thread.Post(0.5, [&] { journal.Add("a"); });
  thread.Post(0.5, [&] { journal.Add("b"); });  // same moment: posting order
  thread.AdvanceTo(0.4, true);
  EXPECT_TRUE(journal.Lines().empty());
  thread.AdvanceTo(0.5, true);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"a", "b"}));
  thread.AdvanceTo(0.2, true);  // time never goes back
  EXPECT_EQ(thread.Horizon(), 0.5);
  thread.AdvanceTo(2.0, true);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"a", "b", "late"}));
  for (const auto& id : journal.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(SdkThread, LockstepAlsoWaitsForDueTasksThatTasksPost) {
  Journal journal;
  SdkThread thread;
  thread.Post(1.0, [&] {
    journal.Add("first");
    // Its moment equals the horizon just granted, so it must finish before AdvanceTo() returns,
    // while the task at 3.0 stays queued.
    thread.Post(1.0, [&] { journal.Add("follow-up"); });  // due already: same grant
    thread.Post(3.0, [&] { journal.Add("later"); });
  });
  thread.AdvanceTo(1.0, true);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"first", "follow-up"}));
}

TEST(SdkThread, StopDropsWhatIsQueuedAndLaterPosts) {
  std::atomic<int> ran{0};
  {
    // The inner scope destroys the thread before the count is read, so a task run during
    // destruction would be noticed too.
    SdkThread thread;
    thread.Post(5.0, [&] { ++ran; });
    thread.Stop();
    thread.Post(0.0, [&] { ++ran; });
    thread.AdvanceTo(10.0, true);  // returns at once: nothing runs any more
  }
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace dm::test
