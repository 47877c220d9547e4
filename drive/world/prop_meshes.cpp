/*
 * Generates triangle meshes for a cone, a boulder and a gable roof. Each builder passes its faces
 * through Triangle, which settles the winding from an outward direction, so corners may be given
 * in either order, and then through Finish for the bounds. Triangles do not share vertices, so
 * neighbouring faces can carry different normals and colours.
 */
#include "drive/world/prop_meshes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>

namespace dm::PropMeshes {
namespace {

MeshPtr Finish(MeshPtr mesh) {
  mesh->ComputeBounds();
  mesh->Version = 1;
  return mesh;
}

// Appends a triangle wound so that its face points along `outward`.
void Triangle(Mesh& mesh, MeshVertex a, MeshVertex b, MeshVertex c, glm::vec3 outward) {
  // A negative dot product means the face looks inwards, and swapping two corners turns it round.
  // The result runs counter-clockwise seen from outside.
  if (glm::dot(glm::cross(b.Position - a.Position, c.Position - a.Position), outward) < 0.0f) std::swap(b, c);
  const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
  mesh.Vertices.insert(mesh.Vertices.end(), {a, b, c});
  mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2});
}

}  // namespace

MeshPtr Cone(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>();
  const auto rim = [&](float angle) { return glm::vec3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius); };
  // The side's normal leans out by the slope: perpendicular to the line from rim to apex.
  const auto sideNormal = [&](float angle) {
    // For radius 1 and height 2 the line from rim to apex runs (-1, 2) outwards and up, and the
    // normal (2, 1) gives a dot product of 0.
    return glm::normalize(glm::vec3(std::sin(angle) * height, radius, std::cos(angle) * height));
  };
  const glm::vec3 apex(0.0f, height, 0.0f);
  for (int s = 0; s < segments; ++s) {
    const float a0 = glm::two_pi<float>() * float(s) / float(segments);
    const float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
    const float mid = 0.5f * (a0 + a1);
    // Neighbouring segments use the same normals at their common rim corner, so the side shades
    // smoothly. The apex has no single normal, so each segment gives it the one of its middle
    // angle.
    Triangle(*mesh, {rim(a0), sideNormal(a0)}, {rim(a1), sideNormal(a1)}, {apex, sideNormal(mid)}, sideNormal(mid));
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    Triangle(*mesh, {glm::vec3(0.0f), down}, {rim(a0), down}, {rim(a1), down}, down);
  }
  return Finish(mesh);
}

MeshPtr Rock(std::uint32_t seed, int rings, int segments) {
  // A coarse sphere, each corner pushed in or out; corners are shared by position, so the
  // surface stays closed.
  const int Rings = std::max(rings, 2), Segments = std::max(segments, 3);
  // All draws come from this one generator in loop order, so an added or removed draw changes
  // every later corner and colour for the same seed.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> bump(0.78f, 1.18f);
  std::vector<std::vector<glm::vec3>> corners(Rings + 1, std::vector<glm::vec3>(Segments));
  const glm::vec3 stretch(1.0f, 0.72f, 0.9f);
  for (int r = 0; r <= Rings; ++r) {
    const float polar = glm::pi<float>() * float(r) / float(Rings);
    // Drawn for every ring but used only at the first and last. There all corners meet in one
    // point and need the same bump, or the surface would tear open at the pole.
    const float poleBump = bump(random);
    for (int s = 0; s < Segments; ++s) {
      // Odd rings are turned by half a segment, 22.5 degrees with 8 segments, so the triangles
      // interlock instead of lining up in columns.
      const float azimuth = glm::two_pi<float>() * (float(s) + 0.5f * float(r % 2)) / float(Segments);
      const glm::vec3 dir(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
      const float k = (r == 0 || r == Rings) ? poleBump : bump(random);
      glm::vec3 p = 0.5f * k * dir * stretch;
      // The bottom pole would reach 0.28 to 0.42 down (0.5 * 0.72 times a bump of 0.78 to 1.18),
      // so the cut at 0.18 always flattens it.
      p.y = std::max(p.y, -0.18f);  // a flat underside to sit on
      corners[std::size_t(r)][std::size_t(s)] = p;
    }
  }
  auto mesh = std::make_shared<Mesh>();
  std::uniform_real_distribution<float> tone(0.82f, 1.08f);
  const glm::vec3 grey(0.52f, 0.50f, 0.47f);
  const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // At each pole one triangle of every quad collapses to a line; it has no usable normal to
    // normalise and is left out.
    if (glm::length(n) < 1e-7f) return;
    // The rock surrounds the origin, so the triangle's centre also serves as its outward
    // direction.
    const glm::vec3 outward = (a + b + c) / 3.0f;
    if (glm::dot(n, outward) < 0.0f) n = -n;
    n = glm::normalize(n);
    const glm::vec4 colour(grey * tone(random), 1.0f);
    Triangle(*mesh, {a, n, colour}, {b, n, colour}, {c, n, colour}, n);
  };
  for (int r = 0; r < Rings; ++r)
    for (int s = 0; s < Segments; ++s) {
      const auto& top = corners[std::size_t(r)];
      const auto& bottom = corners[std::size_t(r + 1)];
      // The last segment joins back to corner 0 and closes the ring.
      const std::size_t s1 = std::size_t((s + 1) % Segments);
      face(top[std::size_t(s)], bottom[std::size_t(s)], top[s1]);
      face(top[s1], bottom[std::size_t(s)], bottom[s1]);
    }
  return Finish(mesh);
}

MeshPtr Roof(glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  const float w = 0.5f * size.x, h = size.y, l = 0.5f * size.z;
  const glm::vec3 a(-w, 0.0f, -l), b(w, 0.0f, -l), top0(0.0f, h, -l), c(-w, 0.0f, l), d(w, 0.0f, l), top1(0.0f, h, l);
  const auto quad = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 s) {
    const glm::vec3 n = glm::normalize(glm::cross(q - p, r - p));
    const glm::vec3 centre = 0.25f * (p + q + r + s);
    // The normal is compared with the direction from a point inside the prism, 0.3 of the height
    // up its axis, and flipped if it points inwards.
    const glm::vec3 outward = glm::dot(n, centre - glm::vec3(0.0f, 0.3f * h, 0.0f)) < 0.0f ? -n : n;
    Triangle(*mesh, {p, outward}, {q, outward}, {r, outward}, outward);
    Triangle(*mesh, {p, outward}, {r, outward}, {s, outward}, outward);
  };
  quad(a, top0, top1, c);  // the -x slope
  quad(b, d, top1, top0);  // the +x slope
  // The two gable ends. No face is added for the base, so the prism is open underneath.
  for (float z : {-1.0f, 1.0f}) {
    const glm::vec3 n(0.0f, 0.0f, z);
    const glm::vec3 p0 = z < 0 ? a : c, p1 = z < 0 ? b : d, p2 = z < 0 ? top0 : top1;
    Triangle(*mesh, {p0, n}, {p1, n}, {p2, n}, n);
  }
  return Finish(mesh);
}

}  // namespace dm::PropMeshes
