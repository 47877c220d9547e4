#pragma once
// A list of listeners fired in the order they were added. Firing walks a snapshot, so a
// listener may add listeners without disturbing the current call.
#include <functional>
#include <vector>

namespace dm {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace dm
