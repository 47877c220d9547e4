#pragma once
// The job-search animation on the map: a sweeping polygon trigger that, a moment after it
// appears, may touch the starting location's marker; the first touch lights the marker and a
// second later the job-found display shows.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class JobSearch : public Component {
 public:
  std::vector<ObjectHandle> Countries;  // markers named like their locations
  ObjectHandle JobTaken;
  std::int32_t number = 0;

  JobSearch();
  void OnEnable() override;
  void OnTriggerEnter2D(const Trigger2DEvent& event) override;
  void OnCollider();
  void Found();

  // The delay before the sweep can touch, in whole seconds (2 or 3); tests seed it.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace dm
