#pragma once
// One job card of the drive's job list: the cargo it loads and the gold it pays. When its card
// is created it writes the chosen route and the reward into the card's texts.
#include <cstdint>

#include "menu/cargo_items.h"
#include "platform/engine/component.h"

namespace dm {

class JobDetail : public Component {
 public:
  CargoItems cargoItems = CargoItems::Apple;
  std::int32_t JobReward = 900;

  void OnCreate() override;
};

}  // namespace dm
