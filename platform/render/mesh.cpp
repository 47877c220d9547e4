#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

// Every primitive winds its triangles so that cross(b - a, c - a) points the way its normals
// do (outwards), so back-face culling and the shading agree.
namespace dm {

void Mesh::ComputeBounds() {
  if (Vertices.empty()) {
    BoundsMin = BoundsMax = glm::vec3(0.0f);
    return;
  }
  BoundsMin = BoundsMax = Vertices.front().Position;
  for (const MeshVertex& v : Vertices) {
    BoundsMin = glm::min(BoundsMin, v.Position);
    BoundsMax = glm::max(BoundsMax, v.Position);
  }
}

void Mesh::ComputeNormals() {
  std::vector<glm::vec3> sums(Vertices.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < Indices.size(); i += 3) {
    const std::uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
    if (a >= Vertices.size() || b >= Vertices.size() || c >= Vertices.size()) continue;
    // Unnormalised: larger triangles weigh more, which keeps long thin slivers from bending
    // the normal of a flat area.
    const glm::vec3 n = glm::cross(Vertices[b].Position - Vertices[a].Position,
                                   Vertices[c].Position - Vertices[a].Position);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (std::size_t i = 0; i < Vertices.size(); ++i) {
    const float length = glm::length(sums[i]);
    Vertices[i].Normal = length > 1e-12f ? sums[i] / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

namespace {

MeshPtr Finish(MeshPtr mesh) {
  mesh->ComputeBounds();
  mesh->Version = 1;
  return mesh;
}

// A quad of four new vertices facing `normal`, spanned by the half extents u and v
// (cross(u, v) points along normal).
void AddQuad(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
  const glm::vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) mesh.Vertices.push_back({corners[i], normal, glm::vec4(1.0f), uvs[i]});
  mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = mesh.Vertices[a].Position;
  const glm::vec3& pb = mesh.Vertices[b].Position;
  const glm::vec3& pc = mesh.Vertices[c].Position;
  if (pa == pb || pb == pc || pa == pc) return;
  mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

// A grid of (columns x rows) vertices from `vertexAt`, triangulated so that the faces look up
// +Y when the grid runs +X along a row and +Z across rows.
template <class F>
void AddGrid(Mesh& mesh, int columns, int rows, F vertexAt) {
  const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) mesh.Vertices.push_back(vertexAt(x, z));
  for (int z = 0; z + 1 < rows; ++z)
    for (int x = 0; x + 1 < columns; ++x) {
      const std::uint32_t i00 = base + static_cast<std::uint32_t>(z * columns + x);
      const std::uint32_t i10 = i00 + 1;
      const std::uint32_t i01 = i00 + static_cast<std::uint32_t>(columns);
      const std::uint32_t i11 = i01 + 1;
      // (x, z) -> (x, z+1) -> (x+1, z) is counter-clockwise seen from above. Triangles that
      // collapse (at the poles of a sphere) are left out.
      AddTriangle(mesh, i00, i01, i10);
      AddTriangle(mesh, i10, i01, i11);
    }
}

// A disc cap at height y facing up (+1) or down (-1).
void AddCap(Mesh& mesh, float radius, float y, float facing, int segments) {
  const auto centre = static_cast<std::uint32_t>(mesh.Vertices.size());
  const glm::vec3 normal(0.0f, facing, 0.0f);
  mesh.Vertices.push_back({glm::vec3(0.0f, y, 0.0f), normal, glm::vec4(1.0f), glm::vec2(0.5f)});
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const glm::vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
    mesh.Vertices.push_back({p, normal, glm::vec4(1.0f),
                             glm::vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a))});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    // Angle grows from +Z towards +X, so (centre, a, a + 1) faces up.
    if (facing > 0)
      mesh.Indices.insert(mesh.Indices.end(), {centre, a, a + 1});
    else
      mesh.Indices.insert(mesh.Indices.end(), {centre, a + 1, a});
  }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial, normal y)
// points listed from the top down.
struct ProfilePoint {
  float Radius, Y, NormalRadial, NormalY, V;
};

void AddRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const int columns = segments + 1;
  const int rows = static_cast<int>(profile.size());
  AddGrid(mesh, columns, rows, [&](int x, int row) {
    // Rows run top to bottom and the angle from +Z towards +X, which makes the grid's
    // winding face outwards.
    const float a = glm::two_pi<float>() * static_cast<float>(x) / static_cast<float>(segments);
    const ProfilePoint& p = profile[static_cast<std::size_t>(row)];
    const glm::vec3 radial(std::sin(a), 0.0f, std::cos(a));
    const glm::vec3 position = radial * p.Radius + glm::vec3(0.0f, p.Y, 0.0f);
    glm::vec3 normal = radial * p.NormalRadial + glm::vec3(0.0f, p.NormalY, 0.0f);
    normal = glm::normalize(normal);
    return MeshVertex{position, normal, glm::vec4(1.0f),
                      glm::vec2(static_cast<float>(x) / static_cast<float>(segments), p.V)};
  });
}

// The normal's (radial, up) parts at step `step` of `steps` from the top pole to the bottom one.
// The poles are exact, so that the rows there collapse to one point.
std::pair<float, float> PoleRow(int step, int steps) {
  if (step == 0) return {0.0f, 1.0f};
  if (step == steps) return {0.0f, -1.0f};
  const float polar = glm::pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
  return {std::sin(polar), std::cos(polar)};
}

}  // namespace

namespace Meshes {

MeshPtr Box(glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  AddQuad(*mesh, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
  AddQuad(*mesh, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
  AddQuad(*mesh, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
  AddQuad(*mesh, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
  AddQuad(*mesh, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  AddQuad(*mesh, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return Finish(mesh);
}

MeshPtr Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  AddRevolution(*mesh, {{radius, h, 1, 0, 0}, {radius, -h, 1, 0, 1}}, segments);
  AddCap(*mesh, radius, h, 1.0f, segments);
  AddCap(*mesh, radius, -h, -1.0f, segments);
  return Finish(mesh);
}

MeshPtr Ring(float innerRadius, float outerRadius, int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  // Inner row first, as a sphere's rows leave its top pole: the band faces up.
  AddRevolution(*mesh, {{std::max(innerRadius, 0.0f), 0, 0, 1, 0}, {std::max(outerRadius, innerRadius), 0, 0, 1, 1}}, segments);
  return Finish(mesh);
}

MeshPtr Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    const auto [radial, up] = PoleRow(r, rings);
    profile.push_back({radial * radius, up * radius, radial, up,
                       static_cast<float>(r) / static_cast<float>(rings)});
  }
  AddRevolution(*mesh, profile, segments);
  return Finish(mesh);
}

MeshPtr Capsule(float radius, float height, int rings, int segments) {
  rings = std::max(rings, 1);
  segments = std::max(segments, 3);
  // height is the whole length, caps included; never shorter than the two caps.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  auto mesh = std::make_shared<Mesh>();
  // Pole to pole; the two equator rows (one per hemisphere) bound the straight middle.
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= 2 * rings + 1; ++r) {
    const bool top = r <= rings;
    const int step = top ? r : r - 1;
    const auto [radial, up] = PoleRow(step, 2 * rings);
    profile.push_back({radial * radius, (top ? half : -half) + up * radius, radial, up,
                       static_cast<float>(r) / static_cast<float>(2 * rings + 1)});
  }
  AddRevolution(*mesh, profile, segments);
  return Finish(mesh);
}

MeshPtr Plane(glm::vec2 size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  auto mesh = std::make_shared<Mesh>();
  const int n = subdivisions + 1;
  AddGrid(*mesh, n, n, [&](int x, int z) {
    const glm::vec2 t(static_cast<float>(x) / static_cast<float>(subdivisions),
                      static_cast<float>(z) / static_cast<float>(subdivisions));
    return MeshVertex{glm::vec3((t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y),
                      glm::vec3(0, 1, 0), glm::vec4(1.0f), t};
  });
  return Finish(mesh);
}

MeshPtr Heightfield(const std::vector<float>& heights, int columns, int rows, float spacing) {
  auto mesh = std::make_shared<Mesh>();
  if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return Finish(mesh);
  const auto at = [&](int x, int z) {
    x = std::clamp(x, 0, columns - 1);
    z = std::clamp(z, 0, rows - 1);
    return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
  };
  const float originX = -0.5f * spacing * static_cast<float>(columns - 1);
  const float originZ = -0.5f * spacing * static_cast<float>(rows - 1);
  AddGrid(*mesh, columns, rows, [&](int x, int z) {
    // Central differences: the normal of the surface through the neighbouring samples, which
    // is what smooth shading of a terrain wants (no faceting along the triangle diagonals).
    const float dx = (at(x + 1, z) - at(x - 1, z)) / (spacing * static_cast<float>(std::min(x + 1, columns - 1) - std::max(x - 1, 0)));
    const float dz = (at(x, z + 1) - at(x, z - 1)) / (spacing * static_cast<float>(std::min(z + 1, rows - 1) - std::max(z - 1, 0)));
    return MeshVertex{glm::vec3(originX + spacing * static_cast<float>(x), at(x, z), originZ + spacing * static_cast<float>(z)),
                      glm::normalize(glm::vec3(-dx, 1.0f, -dz)), glm::vec4(1.0f),
                      glm::vec2(static_cast<float>(x) / static_cast<float>(columns - 1),
                                static_cast<float>(z) / static_cast<float>(rows - 1))};
  });
  return Finish(mesh);
}

}  // namespace Meshes
}  // namespace dm
