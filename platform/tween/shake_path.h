#pragma once
// The path of one scale shake: `vibrato` peaks, each reached in an equal slice of the shake's
// time and joined by straight lines, then a last slice back to no offset at all, so a shake
// always ends on the scale it started from. Each peak points roughly against the one before,
// turned by up to `randomness` degrees; its size is the strength on each axis, shrinking
// towards the end when the shake fades out.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class ShakePath {
 public:
  ShakePath() = default;
  // `random` is the caller's generator state, advanced here.
  ShakePath(glm::vec3 strength, int vibrato, float randomnessDegrees, bool fadeOut, std::uint64_t& random);

  // The offset from the original scale at progress 0..1 (0 at both ends).
  glm::vec3 OffsetAt(float progress) const;
  const std::vector<glm::vec3>& Peaks() const { return peaks_; }

 private:
  std::vector<glm::vec3> peaks_;
};

// splitmix64: small, fast and good enough to scatter shake directions.
float NextRandomUnit(std::uint64_t& state);

}  // namespace dm
