/*
 * Checks the builder's output geometrically instead of comparing vertex lists. Three helpers do
 * most of the work: signed volume catches faces turned inwards and wrong sizes, edge matching
 * catches holes and mixed winding, and the normal check ties stored normals to triangle order. The
 * tests run them over the primitives, a mirroring placement and an appended mesh, then check slot
 * layout, colours and bounds with exact counts.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Signed volume by the divergence theorem: positive only if every face points outwards.
float signedVolume(const Mesh& m) {
  double v = 0;
  // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. For a
  // closed mesh the parts outside the solid cancel, wherever the origin lies.
  for (uint32_t i = 0; i + 2 < m.vertexCount(); i += 3)
    v += glm::dot(m.positions[i], glm::cross(m.positions[i + 1], m.positions[i + 2]));
  return static_cast<float>(v / 6.0);
}

// Watertight and consistently wound: each directed edge meets its reverse exactly once.
::testing::AssertionResult closedAndConsistent(const Mesh& m) {
  // Rounds to a grid of 1e-4, so corners computed along different paths, such as the two sides of
  // a lathe's seam, normally count as one point.
  auto key = [](const vec3& p) {
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  using K = decltype(key(vec3()));
  std::map<std::pair<K, K>, int> edges;
  for (uint32_t i = 0; i + 2 < m.vertexCount(); i += 3) {
    // Skip slivers a lathe may make at a pole; they carry no area.
    if (glm::length(glm::cross(m.positions[i + 1] - m.positions[i], m.positions[i + 2] - m.positions[i])) < 1e-9f)
      continue;
    for (int e = 0; e < 3; ++e) {
      const K a = key(m.positions[i + static_cast<uint32_t>(e)]);
      const K b = key(m.positions[i + static_cast<uint32_t>((e + 1) % 3)]);
      // An edge shorter than the grid may collapse to a point and has no direction to match.
      if (a == b) continue;
      ++edges[{a, b}];
    }
  }
  for (auto& [e, n] : edges) {
    auto rev = edges.find({e.second, e.first});
    const int r = rev == edges.end() ? 0 : rev->second;
    // The counts must be equal rather than one, so solids that touch along an edge can still pass.
    if (n != r) return ::testing::AssertionFailure() << "edge used " << n << " times, reverse " << r << " times";
  }
  return ::testing::AssertionSuccess();
}

// Stored normals are unit length and agree with the winding.
::testing::AssertionResult normalsMatchWinding(const Mesh& m) {
  for (uint32_t i = 0; i + 2 < m.vertexCount(); i += 3) {
    const vec3 c = glm::cross(m.positions[i + 1] - m.positions[i], m.positions[i + 2] - m.positions[i]);
    // The direction of such a small cross product is mostly rounding noise.
    if (glm::length(c) < 1e-9f) continue;
    for (uint32_t k = 0; k < 3; ++k) {
      const vec3 n = m.normals[i + k];
      if (std::abs(glm::length(n) - 1) > 1e-4f) return ::testing::AssertionFailure() << "normal not unit";
      // Allows about 2.5 degrees between the stored normal and the face.
      if (glm::dot(n, glm::normalize(c)) < 0.999f)
        return ::testing::AssertionFailure() << "normal disagrees with winding at triangle " << i / 3;
    }
  }
  return ::testing::AssertionSuccess();
}

// One row of the table below; the tolerance is multiplied by the volume before the comparison.
struct ShapeCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  float volume;     // expected
  float tolerance;  // relative
};

TEST(MeshBuilder, PrimitivesAreClosedOutwardAndOfTheRightVolume) {
  // Both outlines trace the same L of area 4, so at depth 0.5 either winding must give volume 2.
  // The corner at (1, 1) makes ear clipping deal with a notch.
  const vec2 lShape[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // counter-clockwise, concave
  const vec2 lShapeCw[] = {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 0}, {0, 0}};
  // Round shapes are really prisms over a regular polygon inscribed in the circle. With radius 0.5
  // and 8 sides the area is about 0.707, so the cylinder of height 2 holds about 1.414, not the
  // 1.571 of a true one.
  const auto ngonArea = [](float r, int n) { return 0.5f * static_cast<float>(n) * r * r * std::sin(2 * kPi / static_cast<float>(n)); };
  // Flat-sided shapes have exact volumes and a tight tolerance. The sphere and capsule are
  // compared with their smooth formulas, which the inscribed facets fall slightly short of, hence
  // 5 percent.
  const ShapeCase cases[] = {
      {"box", [](MeshBuilder& b) { b.box({1, 2, 3}); }, 6.0f, 1e-4f},
      // Chamfered: the cube less 12 edge prisms (b^2/2 x 0.8) and 8 corners (5/6 b^3).
      {"bevelBox", [](MeshBuilder& b) { b.bevelBox({1, 1, 1}, 0.1f); },
       1.0f - 12 * 0.005f * 0.8f - 8 * (5.0f / 6.0f) * 0.001f, 1e-4f},
      {"cylinder", [](MeshBuilder& b) { b.cylinder(0.5f, 2.0f, 8); }, ngonArea(0.5f, 8) * 2.0f, 1e-4f},
      {"cone", [](MeshBuilder& b) { b.cone(0.5f, 3.0f, 6); }, ngonArea(0.5f, 6) * 3.0f / 3.0f, 1e-4f},
      {"frustum", [](MeshBuilder& b) { b.frustum(1.0f, 0.5f, 1.0f, 12); },
       (ngonArea(1, 12) + ngonArea(0.5f, 12) + std::sqrt(ngonArea(1, 12) * ngonArea(0.5f, 12))) / 3.0f, 1e-4f},
      {"sphere", [](MeshBuilder& b) { b.sphere(1.0f, 24, 16); }, 4.0f / 3.0f * kPi, 0.05f},
      {"capsule", [](MeshBuilder& b) { b.capsule(0.5f, 3.0f, 24, 8); },
       kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.05f},
      {"wedge", [](MeshBuilder& b) { b.wedge({2, 1, 3}); }, 3.0f, 1e-4f},
      {"extrude ccw", [&](MeshBuilder& b) { b.extrude(lShape, 0.5f); }, 4.0f * 0.5f, 1e-4f},
      {"extrude cw", [&](MeshBuilder& b) { b.extrude(lShapeCw, 0.5f); }, 4.0f * 0.5f, 1e-4f},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    const Mesh m = b.buildMesh();
    // Stops here on an empty mesh, which would pass the edge and normal checks without testing
    // anything.
    ASSERT_GT(m.vertexCount(), 0u);
    EXPECT_EQ(m.vertexCount() % 3, 0u);
    EXPECT_TRUE(closedAndConsistent(m));
    EXPECT_TRUE(normalsMatchWinding(m));
    EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance);
  }
}

TEST(MeshBuilder, MirroringAndFlatteningPlacementsKeepFacesOutward) {
  MeshBuilder b;
  // One negative axis makes the determinant negative, and the rotation and uneven scale make sure
  // the normals are not simply copied through.
  b.at(vec3(1, 2, 3), vec3(10, 20, 30), vec3(-1, 2, 0.5f)).bevelBox({1, 1, 1}, 0.2f);
  const Mesh mirrored = b.buildMesh();
  EXPECT_GT(signedVolume(mirrored), 0.0f);
  EXPECT_TRUE(closedAndConsistent(mirrored));
  EXPECT_TRUE(normalsMatchWinding(mirrored));

  // Squashed flat: the top still faces up, the bottom down, and no normal is garbage.
  MeshBuilder f;
  f.at(vec3(0), vec3(0), vec3(1, 0, 1)).box({1, 1, 1});
  const Mesh flat = f.buildMesh();
  int up = 0, down = 0;
  for (uint32_t i = 0; i < flat.vertexCount(); ++i) {
    const vec3 n = flat.normals[i];
    ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // First vertex of the triangle that owns vertex i: 7 gives 6.
    const uint32_t t = i - i % 3;
    const bool hasArea = glm::length(glm::cross(flat.positions[t + 1] - flat.positions[t],
                                                flat.positions[t + 2] - flat.positions[t])) > 1e-6f;
    // The collapsed side faces carry the fallback normal +Y and would otherwise be counted as
    // facing up.
    if (!hasArea) continue;
    up += n.y > 0.999f;
    down += n.y < -0.999f;
  }
  // The top is one quad, so two triangles and six vertices; the bottom likewise.
  EXPECT_EQ(up, 6);
  EXPECT_EQ(down, 6);
}

TEST(MeshBuilder, SlotsBecomeContiguousSubmeshesInSlotOrder) {
  MeshBuilder b;
  // Slot 2 is filled before slot 0 to show that the layout follows slot numbers, not the order of
  // calls.
  b.slot(2).color(0xff0000).box({1, 1, 1});
  b.slot(0).color(0x00ff00).at(vec3(0, 2, 0)).plane({1, 1});
  const Mesh m = b.buildMesh();
  ASSERT_EQ(m.submeshCount(), 3);
  EXPECT_EQ(m.submeshes[0].first, 0u);
  EXPECT_EQ(m.submeshes[0].count, 6u);
  // Slot 1 was never drawn into but keeps its place as an empty submesh.
  EXPECT_EQ(m.submeshes[1].count, 0u);
  EXPECT_EQ(m.submeshes[2].first, 6u);
  EXPECT_EQ(m.submeshes[2].count, 36u);
  EXPECT_EQ(m.colors[0], vec4(0, 1, 0, 1));
  // The plane takes vertices 0 to 5, so 6 is the first vertex of the box.
  EXPECT_EQ(m.colors[6], vec4(1, 0, 0, 1));
  // The top comes from the plane at y = 2, the bottom from the unit box around the origin.
  EXPECT_FLOAT_EQ(m.boundsMax().y, 2.0f);
  EXPECT_FLOAT_EQ(m.boundsMin().y, -0.5f);
}

TEST(MeshBuilder, AppendMergesMeshesUnderAPlacementIntoLaterSlots) {
  MeshBuilder part;
  part.slot(0).box({1, 1, 1});
  part.slot(1).color(0x0000ff).at(vec3(0, 1, 0)).box({0.5f, 0.5f, 0.5f});
  const Mesh p = part.buildMesh();

  MeshBuilder street;
  // Appending from slot 1 leaves the builder's own slot 0 empty, so the two source submeshes land
  // in 1 and 2. The negative X scale also sends append through its mirrored path.
  street.at(vec3(10, 0, 0), vec3(0), vec3(-1, 1, 1)).color(vec4(0.5f, 1, 1, 1)).append(p, 1);
  const Mesh m = street.buildMesh();
  ASSERT_EQ(m.submeshCount(), 3);
  EXPECT_EQ(m.submeshes[1].count, 36u);
  EXPECT_EQ(m.submeshes[2].count, 36u);
  EXPECT_TRUE(closedAndConsistent(m));
  EXPECT_TRUE(normalsMatchWinding(m));
  // Mirroring keeps the size: 1 for the large box plus 0.5 cubed, 0.125, for the small one.
  EXPECT_NEAR(signedVolume(m), 1.125f, 1e-3f);
  // The unit box spans -0.5 to 0.5 in X, so moved by 10 it starts at 9.5.
  EXPECT_NEAR(m.boundsMin().x, 9.5f, 1e-5f);
  // Tinted by the builder colour on top of the part's own.
  EXPECT_EQ(m.colors[m.submeshes[1].first], vec4(0.5f, 1, 1, 1));
  // Blue (0, 0, 1) times the tint (0.5, 1, 1) stays blue, as its red is already 0.
  EXPECT_EQ(m.colors[m.submeshes[2].first], vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace eng
