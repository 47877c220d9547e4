/*
 * Builds a random zigzag of offsets once and then reads it by progress. The constructor does the
 * random draws, advancing the caller's state, and OffsetAt only interpolates the stored peaks, so
 * equal progress gives equal offsets.
 */
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dm {

float NextRandomUnit(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
  return float(z >> 40) / float(1ull << 24);  // [0, 1)
}

namespace {

glm::vec3 RandomDirection(std::uint64_t& random) {
  // Uniform on the sphere: z uniform in [-1, 1], angle uniform around it.
  const float z = NextRandomUnit(random) * 2.0f - 1.0f;
  const float angle = NextRandomUnit(random) * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// `direction` turned by `degrees` about a random axis at right angles to it.
glm::vec3 Turn(glm::vec3 direction, float degrees, std::uint64_t& random) {
  glm::vec3 axis = glm::cross(direction, RandomDirection(random));
  // A random direction nearly parallel to `direction` leaves no usable axis to normalize. The y
  // axis is tried next, then x, which is at right angles to a vertical direction.
  if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(direction, glm::vec3(0, 1, 0));
  if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1, 0, 0);
  return glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * direction);
}

}  // namespace

ShakePath::ShakePath(glm::vec3 strength, int vibrato, float randomnessDegrees, bool fadeOut, std::uint64_t& random) {
  const int count = std::max(0, vibrato);
  const float spread = std::clamp(randomnessDegrees, 0.0f, 180.0f);
  peaks_.reserve(std::size_t(count));
  glm::vec3 direction = RandomDirection(random);
  for (int k = 0; k < count; ++k) {
    if (k > 0) direction = Turn(-direction, (NextRandomUnit(random) * 2.0f - 1.0f) * spread, random);
    // Four fading peaks get sizes 1, 0.75, 0.5 and 0.25; the return to zero is left to the last
    // slice in OffsetAt.
    const float size = fadeOut ? 1.0f - float(k) / float(count) : 1.0f;
    peaks_.push_back(direction * strength * size);
  }
}

glm::vec3 ShakePath::OffsetAt(float progress) const {
  const int slices = int(peaks_.size()) + 1;
  const float x = std::clamp(progress, 0.0f, 1.0f) * float(slices);
  // With 4 peaks there are 5 slices: progress 0.5 gives x = 2.5, halfway from peaks_[1] to
  // peaks_[2]. At progress 1 the min keeps slice at 4 with `along` 1, which lands on zero.
  const int slice = std::min(int(x), slices - 1);
  const float along = x - float(slice);
  const glm::vec3 from = slice == 0 ? glm::vec3(0.0f) : peaks_[std::size_t(slice - 1)];
  const glm::vec3 to = slice == slices - 1 ? glm::vec3(0.0f) : peaks_[std::size_t(slice)];
  return from + (to - from) * along;
}

}  // namespace dm
