/*
 * Builds meshes with the shape factories and checks the geometry a renderer relies on: triangle
 * winding, unit normals and bounds. One parameterised test takes each shape from a table and runs
 * the same triangle walk over it, with an extra outward test for closed shapes. The heightfield
 * tests pin down sample order, centring and slope normals, and how too little input is handled.
 * The last test fills a mesh by hand, so it exercises the normal and bounds calculations without a
 * factory in between.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace dm::test {
namespace {

// One row of the shape table. Make is a callable, so the mesh is built when the test body runs and
// not while the table is being registered.
struct PrimitiveCase {
  std::string Name;
  std::function<MeshPtr()> Make;
  glm::vec3 BoundsMin, BoundsMax;
  bool Closed;  // convex and around the origin: every face looks away from the centre
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.Name; }

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Back-face culling and lighting both depend on it: each triangle wound counter-clockwise
// seen from the side its vertex normals point to, and closed shapes facing outwards.
TEST_P(Primitives, WindingNormalsAndBoundsAgree) {
  const PrimitiveCase& c = GetParam();
  const MeshPtr mesh = c.Make();
  ASSERT_FALSE(mesh->Indices.empty());
  // The loop below reads indices in threes, so a count that is not a multiple of three would take
  // it past the end; the assertion stops the test first.
  ASSERT_EQ(mesh->Indices.size() % 3, 0u);
  EXPECT_GT(mesh->Version, 0u);
  for (const MeshVertex& v : mesh->Vertices) EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
  int degenerate = 0;
  for (std::size_t i = 0; i < mesh->Indices.size(); i += 3) {
    ASSERT_LT(mesh->Indices[i + 2], mesh->Vertices.size());
    const MeshVertex& a = mesh->Vertices[mesh->Indices[i]];
    const MeshVertex& b = mesh->Vertices[mesh->Indices[i + 1]];
    const MeshVertex& d = mesh->Vertices[mesh->Indices[i + 2]];
    // The cross product points to the side from which a, b, d run counter-clockwise, and its
    // length is twice the triangle's area.
    const glm::vec3 face = glm::cross(b.Position - a.Position, d.Position - a.Position);
    if (glm::length(face) < 1e-9f) {  // a collapsed triangle is wasted work for the GPU
      ++degenerate;
      continue;
    }
    const glm::vec3 n = glm::normalize(face);
    // Any angle under 90 degrees passes, which leaves room for smooth normals that tilt away from
    // the flat face.
    for (const MeshVertex* v : {&a, &b, &d}) ASSERT_GT(glm::dot(n, v->Normal), 0.0f) << "triangle " << i / 3;
    if (c.Closed) {
      const glm::vec3 centroid = (a.Position + b.Position + d.Position) / 3.0f;
      ASSERT_GT(glm::dot(n, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
  }
  EXPECT_EQ(degenerate, 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh->BoundsMin[axis], c.BoundsMin[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(mesh->BoundsMax[axis], c.BoundsMax[axis], 1e-4f) << "axis " << axis;
  }
}

// Expected bounds follow from the arguments: a box of {2, 4, 6} reaches half of each either way,
// and a capsule's height of 3 includes its caps. A capsule of radius 1 and height 0.5 is shorter
// than its own caps, so it comes out as a sphere of radius 1. Three samples at spacing 2 span 4,
// hence -2 to 2.
INSTANTIATE_TEST_SUITE_P(
    Meshes, Primitives,
    ::testing::Values(
        PrimitiveCase{"Box", [] { return Meshes::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}, true},
        PrimitiveCase{"Cylinder", [] { return Meshes::Cylinder(0.5f, 3.0f, 16); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true},
        PrimitiveCase{"Sphere", [] { return Meshes::Sphere(2.0f, 12, 24); }, {-2, -2, -2}, {2, 2, 2}, true},
        PrimitiveCase{"Capsule", [] { return Meshes::Capsule(0.5f, 3.0f, 6, 16); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true},
        PrimitiveCase{"ShortCapsuleIsASphere", [] { return Meshes::Capsule(1.0f, 0.5f, 6, 16); }, {-1, -1, -1}, {1, 1, 1}, true},
        PrimitiveCase{"Plane", [] { return Meshes::Plane({10, 4}, 3); }, {-5, 0, -2}, {5, 0, 2}, false},
        PrimitiveCase{"Ring", [] { return Meshes::Ring(2.0f, 3.0f, 32); }, {-3, 0, -3}, {3, 0, 3}, false},
        PrimitiveCase{"Heightfield",
                      [] { return Meshes::Heightfield({0, 1, 0, 2, 3, 2, 0, 1, 0}, 3, 3, 2.0f); },
                      {-2, 0, -2}, {2, 3, 2}, false}),
    [](const auto& info) { return info.param.Name; });

TEST(HeightfieldMesh, LaysOutRowsAlongZAndTiltsNormalsDownhill) {
  // A ramp rising 1 m per metre along +X: the normal leans back towards -X at 45 degrees.
  std::vector<float> heights;
  // X runs fastest, so sample (x, z) sits at index z * 5 + x. Heights climb 0.5 per sample and
  // samples lie 0.5 apart, which gives the slope of 1.
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 5; ++x) heights.push_back(static_cast<float>(x) * 0.5f);
  const MeshPtr mesh = Meshes::Heightfield(heights, 5, 4, 0.5f);
  ASSERT_EQ(mesh->Vertices.size(), 20u);
  // 5 by 4 samples enclose 4 by 3 cells, each of two triangles or six indices: 72 in all.
  EXPECT_EQ(mesh->Indices.size(), 4u * 3u * 6u);
  // The grid is centred on the origin: x is 4 * 0.5 less half the width of 2, giving 1, and z is 0
  // less half the depth of 1.5, giving -0.75. Height is not shifted.
  const MeshVertex& corner = mesh->Vertices[4];  // x = 4, z = 0
  EXPECT_NEAR(corner.Position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.Position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(corner.Position.z, -0.75f, 1e-5f);
  for (const MeshVertex& v : mesh->Vertices) {
    EXPECT_NEAR(v.Normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(v.Normal.y, std::sqrt(0.5f), 1e-4f);
  }
}

TEST(HeightfieldMesh, TooFewSamplesGiveAnEmptyMesh) {
  // Two by two needs four heights and gets three; one by two has enough heights but no cell to
  // fill.
  EXPECT_TRUE(Meshes::Heightfield({1, 2, 3}, 2, 2, 1.0f)->Indices.empty());
  EXPECT_TRUE(Meshes::Heightfield({1, 2}, 1, 2, 1.0f)->Indices.empty());
}

TEST(MeshNormals, FollowTheWindingAndAverageSharedVertices) {
  Mesh mesh;
  // Two triangles folded along the Z axis like a roof: the shared ridge averages to straight up.
  mesh.Vertices = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, -1, 0}}, {{-1, -1, 0}}};
  // The first triangle's face normal leans to (1, 1, 0) and the second's to (-1, 1, 0). At the
  // ridge vertices 0 and 1 the X parts cancel, while vertices 2 and 3 each keep the lean of their
  // single face.
  mesh.Indices = {0, 1, 2, 0, 3, 1};
  mesh.ComputeNormals();
  EXPECT_NEAR(mesh.Vertices[0].Normal.y, 1.0f, 1e-5f);
  EXPECT_GT(mesh.Vertices[2].Normal.x, 0.5f);
  EXPECT_LT(mesh.Vertices[3].Normal.x, -0.5f);
  mesh.ComputeBounds();
  EXPECT_EQ(mesh.BoundsMin, glm::vec3(-1, -1, 0));
  EXPECT_EQ(mesh.BoundsMax, glm::vec3(1, 0, 1));
}

}  // namespace
}  // namespace dm::test
