#pragma once
// The events of the rewarded-video object. The SDK raises every event on its own thread, as a
// store SDK does. A handler subscribed with Subscribe is handed to the game-logic thread and
// runs there at the start of the next frame, so game code never sees another thread; a
// handler subscribed with SubscribeOnSdkThread runs on the SDK thread while the event is
// raised (for code that does its own hand-over, and for tests that check where events come
// from).
//
// Unsubscribing is safe at any time: a delivery already handed to the logic thread but not yet
// run is dropped, and an SDK-thread call in progress is waited for.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace dm {

class RewardBasedVideoAd;

struct EventArgs {};

struct AdFailedToLoadEventArgs {
  std::string Message;
};

// What the player earned; games commonly ignore it and grant their own reward.
struct Reward {
  std::string Type;
  double Amount = 0.0;
};

// 0 names no subscription.
using AdSubscription = std::uint64_t;

// Hands a piece of work to the logic thread of the engine the SDK serves.
using LogicThreadPoster = std::function<void(std::function<void()>)>;

namespace detail {
inline std::atomic<AdSubscription> gNextAdSubscription{1};
}

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(RewardBasedVideoAd& sender, const Args& args)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  AdSubscription Subscribe(Handler handler) { return Add(std::move(handler), true); }
  AdSubscription SubscribeOnSdkThread(Handler handler) { return Add(std::move(handler), false); }

  void Unsubscribe(AdSubscription id) {
    std::lock_guard raising(raiseMutex_);
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->Id != id) continue;
      it->Live->store(false);
      entries_.erase(it);
      return;
    }
  }
  void UnsubscribeAll() {
    std::lock_guard raising(raiseMutex_);
    std::lock_guard lock(mutex_);
    for (Entry& entry : entries_) entry.Live->store(false);
    entries_.clear();
  }
  std::size_t SubscriberCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

  // The SDK's side, on the SDK thread. `sender` stays alive until every delivery has run.
  void Raise(const std::shared_ptr<RewardBasedVideoAd>& sender, const Args& args, const LogicThreadPoster& post) {
    // Held across the SDK-thread calls so that Unsubscribe cannot return while one runs;
    // recursive, because such a handler may itself unsubscribe.
    std::lock_guard raising(raiseMutex_);
    std::vector<Entry> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const Entry& entry : snapshot) {
      if (!entry.Live->load()) continue;
      if (!entry.OnLogicThread) {
        entry.Fn(*sender, args);
        continue;
      }
      post([fn = entry.Fn, live = entry.Live, sender, args] {
        if (live->load()) fn(*sender, args);
      });
    }
  }

 private:
  struct Entry {
    AdSubscription Id = 0;
    Handler Fn;
    bool OnLogicThread = true;
    std::shared_ptr<std::atomic<bool>> Live;
  };

  AdSubscription Add(Handler handler, bool onLogicThread) {
    if (!handler) return 0;
    const AdSubscription id = detail::gNextAdSubscription.fetch_add(1);
    std::lock_guard lock(mutex_);
    entries_.push_back({id, std::move(handler), onLogicThread, std::make_shared<std::atomic<bool>>(true)});
    return id;
  }

  mutable std::mutex mutex_;
  std::recursive_mutex raiseMutex_;
  std::vector<Entry> entries_;
};

}  // namespace dm
