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

  // When (game time) the latest search began, its sweep was enabled, its marker touched and
  // the job found; -1 until then. Read by the automation to time the search.
  double StartedAt = -1, SweepEnabledAt = -1, TouchedAt = -1, FoundAt = -1;

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace dm
