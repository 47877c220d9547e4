#pragma once
// Start-up of the SDK. The completion report arrives on the game-logic thread.
#include <functional>
#include <string>

namespace dm {

struct InitializationStatus {
  bool Ready = true;
  std::string Description;
};

class MobileAds {
 public:
  static void Initialize(std::function<void(const InitializationStatus& status)> onComplete);
};

}  // namespace dm
