// Street chunks: a 60-unit stretch of road with sidewalks, shops and houses on both sides,
// lamps and parked cars. Chunk space: x across the street, z along it (0 to 60). The street
// runs away from the vehicle towards the zombies, so the scenery root is turned round and
// chunk +x is the left of the picture.
#include <array>
#include <cmath>
#include <string>

#include "content/common/Build.h"
#include "content/level/Street.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Layers.h"
#include "game/level/Runner_SceneManager.h"

namespace sr::content {

namespace {

constexpr float kLen = 60.0f;
constexpr int kChunkKinds = 4;

// A small deterministic hash so every chunk kind has its own fixed layout.
float Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

constexpr std::array<uint32_t, 6> kWalls{pal::kTerracotta, pal::kTeal, pal::kMustard,
                                         pal::kPlum,       pal::kBrick, pal::kCream};

void Road(eng::MeshBuilder& b) {
  const float y = kChunkRoadY;
  b.color(pal::kRoad).at({0, y - 0.25f, kLen * 0.5f}).box({2 * kRoadHalfWidth, 0.5f, kLen});
  // Dashed centre line.
  b.color(pal::kRoadLine);
  for (float z = 1.5f; z < kLen; z += 6.0f) b.at({0, y + 0.01f, z}).plane({0.22f, 3.0f});
  // Sidewalks and curbs.
  for (float s : {-1.0f, 1.0f}) {
    const float mid = s * (kRoadHalfWidth + 4.5f);
    b.color(pal::kSidewalk).at({mid, y - 0.1f, kLen * 0.5f}).box({9.0f, 0.6f, kLen});
    b.color(pal::kCurb).at({s * (kRoadHalfWidth + 0.15f), y + 0.05f, kLen * 0.5f}).box({0.3f, 0.3f, kLen});
    // Paving joints.
    b.color(pal::kCurb);
    for (float z = 0; z < kLen; z += 3.0f) b.at({mid, y + 0.205f, z}).box({9.0f, 0.02f, 0.06f});
  }
}

// One building with its front at |x| = kFacadeZ facing the road.
void Building(eng::MeshBuilder& b, float side, float z0, float width, float height, uint32_t wall, int seed) {
  const float depth = 9.0f;
  const float front = side * kFacadeZ;
  const float cx = front + side * depth * 0.5f;
  const float y0 = kChunkRoadY + 0.2f;
  b.color(wall).at({cx, y0 + height * 0.5f, z0 + width * 0.5f}).bevelBox({depth, height, width - 0.3f}, 0.12f);
  // Roof cornice.
  b.color(pal::kRoof).at({cx, y0 + height + 0.2f, z0 + width * 0.5f}).box({depth + 0.6f, 0.4f, width + 0.1f});
  // Shop front: a dark window band, a door and an awning.
  const float face = front - side * 0.06f;
  b.color(pal::kWindowDark).at({face, y0 + 1.3f, z0 + width * 0.45f}).box({0.1f, 1.9f, width * 0.55f});
  b.color(0x2A2230).at({face, y0 + 1.1f, z0 + width * 0.85f}).box({0.12f, 2.2f, 1.0f});
  const uint32_t awning = Hash(seed, 7) > 0.5f ? 0xE8E0D0 : 0xD04A4A;
  b.color(awning).at({front - side * 0.7f, y0 + 2.6f, z0 + width * 0.45f}, {0, 0, side * -18.0f})
      .box({1.6f, 0.12f, width * 0.6f});
  // Upper windows, some lit.
  const int floors = static_cast<int>((height - 3.2f) / 2.6f);
  const int cols = std::max(1, static_cast<int>(width / 2.4f));
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < cols; ++c) {
      const float wz = z0 + (static_cast<float>(c) + 0.5f) * width / static_cast<float>(cols);
      const float wy = y0 + 3.9f + static_cast<float>(f) * 2.6f;
      const bool lit = Hash(seed * 31 + f, c) > 0.62f;
      b.color(pal::kCream).at({face, wy, wz}).box({0.08f, 1.5f, 1.25f});
      b.color(lit ? pal::kWindowLit : pal::kWindowDark).at({face - side * 0.03f, wy, wz}).box({0.08f, 1.3f, 1.05f});
    }
  }
  // A rooftop box or water tank on some.
  if (Hash(seed, 3) > 0.55f) {
    b.color(pal::kMetal).at({cx + side * 1.5f, y0 + height + 1.0f, z0 + width * 0.3f}).cylinder(0.8f, 1.6f, 8);
    b.color(pal::kRoof).at({cx + side * 1.5f, y0 + height + 2.0f, z0 + width * 0.3f}).cone(0.95f, 0.7f, 8);
  }
}

void Lamp(eng::MeshBuilder& b, float x, float z, float side) {
  const float y0 = kChunkRoadY + 0.2f;
  b.color(pal::kMetalDark).at({x, y0 + 2.3f, z}).cylinder(0.09f, 4.6f, 6);
  b.color(pal::kMetalDark).at({x - side * 0.6f, y0 + 4.55f, z}, {0, 0, 90}).cylinder(0.07f, 1.2f, 6);
  b.color(pal::kWindowLit).at({x - side * 1.15f, y0 + 4.4f, z}).sphere(0.22f, 6, 4);
}

void ParkedCar(eng::MeshBuilder& b, float x, float z, uint32_t paint) {
  const float y0 = kChunkRoadY;
  b.color(paint).at({x, y0 + 0.7f, z}).bevelBox({1.8f, 0.8f, 4.0f}, 0.15f);
  b.color(paint).at({x, y0 + 1.4f, z - 0.2f}).bevelBox({1.6f, 0.7f, 2.2f}, 0.15f);
  b.color(0x7FB6C8).at({x, y0 + 1.42f, z - 0.2f}).box({1.64f, 0.45f, 1.9f});
  b.color(pal::kBlack);
  for (float dx : {-0.85f, 0.85f})
    for (float dz : {-1.3f, 1.3f}) b.at({x + dx, y0 + 0.35f, z + dz}, {0, 0, 90}).cylinder(0.35f, 0.3f, 8);
}

void Tree(eng::MeshBuilder& b, float x, float z, float s) {
  const float y0 = kChunkRoadY + 0.2f;
  b.color(pal::kTrunk).at({x, y0 + 0.9f * s, z}).cylinder(0.16f * s, 1.8f * s, 6);
  b.color(pal::kTree).at({x, y0 + 2.4f * s, z}).sphere(1.0f * s, 7, 5);
  b.color(0x5E8F55).at({x + 0.3f * s, y0 + 3.0f * s, z - 0.2f * s}).sphere(0.65f * s, 6, 4);
}

// Buildings of one side of a chunk kind.
eng::MeshPtr SideMesh(int kind, float side) {
  eng::MeshBuilder b("Buildings");
  float z = 0;
  int i = 0;
  while (z < kLen - 2.0f) {
    const int seed = kind * 100 + (side < 0 ? 0 : 50) + i;
    const float width = std::min(6.0f + std::floor(Hash(seed, 1) * 4.0f) * 2.0f, kLen - z);
    const float height = 6.0f + std::floor(Hash(seed, 2) * 5.0f) * 2.6f;
    const uint32_t wall = kWalls[static_cast<size_t>(Hash(seed, 4) * 5.99f)];
    Building(b, side, z, width, height, wall, seed);
    z += width;
    ++i;
  }
  return b.build();
}

eng::MeshPtr PropsMesh(int kind, float side) {
  eng::MeshBuilder b("Props");
  const float curb = side * (kRoadHalfWidth + 0.9f);
  for (float z = 5.0f; z < kLen; z += 15.0f) Lamp(b, curb, z + (side < 0 ? 0 : 7.5f), side);
  for (int t = 0; t < 3; ++t) {
    const float z = 8.0f + static_cast<float>(t) * 20.0f + Hash(kind, t) * 6.0f;
    if (Hash(kind * 7 + t, side < 0 ? 1 : 2) > 0.4f) Tree(b, side * (kRoadHalfWidth + 3.0f), z, 1.0f + Hash(t, kind));
  }
  constexpr std::array<uint32_t, 4> kPaint{0x3B6FB0, 0xE0B040, 0x9A3C5A, 0xE8E4DC};
  for (int c = 0; c < 2; ++c) {
    if (Hash(kind * 13 + c, side < 0 ? 5 : 6) < 0.35f) continue;
    const float z = 12.0f + static_cast<float>(c) * 27.0f + Hash(c, kind) * 5.0f;
    ParkedCar(b, side * (kRoadHalfWidth + 6.6f), z, kPaint[static_cast<size_t>(Hash(kind, c + 9) * 3.99f)]);
  }
  return b.build();
}

eng::MeshPtr RoadMesh() {
  eng::MeshBuilder b("Road");
  Road(b);
  return b.build();
}

eng::MeshPtr SkyMesh() {
  eng::MeshBuilder b("Sky");
  // Backdrop walls far behind the buildings on both sides.
  for (float s : {-1.0f, 1.0f}) {
    b.color(pal::kSkyLow).at({s * 40.0f, kChunkRoadY + 20.0f, kLen * 0.5f}).box({0.5f, 50.0f, kLen});
  }
  return b.build();
}

struct ChunkMeshes {
  eng::MeshPtr road, left, right, propsL, propsR, sky;
};

const ChunkMeshes& Meshes(int kind) {
  static std::array<ChunkMeshes, kChunkKinds> all = [] {
    std::array<ChunkMeshes, kChunkKinds> a;
    eng::MeshPtr road = RoadMesh();
    eng::MeshPtr sky = SkyMesh();
    for (int k = 0; k < kChunkKinds; ++k)
      a[static_cast<size_t>(k)] = {road, SideMesh(k, -1), SideMesh(k, 1), PropsMesh(k, -1), PropsMesh(k, 1), sky};
    return a;
  }();
  return all[static_cast<size_t>(kind)];
}

eng::Object* BuildChunk(eng::World& w, int kind) {
  const ChunkMeshes& m = Meshes(kind);
  eng::MaterialPtr mat = SharedVertexLit();
  eng::Object* root = Node(w, "StreetChunk" + std::to_string(kind), nullptr);
  auto* chunk = root->add<Runner_Chunk>();
  // A band over the road: bodies lying or standing on it overlap it, and so do flyers, so a
  // body that dies in the air finds the chunk under it.
  auto* sticky = root->add<eng::BoxCollider>();
  sticky->isTrigger = true;
  sticky->center = {0, kChunkRoadY - 0.2f + kStickyBandHeight * 0.5f, kLen * 0.5f};
  sticky->size = {2 * (kRoadHalfWidth + 9.0f), kStickyBandHeight, kLen};

  MeshNode(w, "Road", root, m.road, mat);
  // Seen from the vehicle, chunk +x is on the left: the side the close shots look across.
  eng::Object* left = MeshNode(w, "BuildingsLeft", root, m.right, mat);
  left->layer = Layers::kBuilding;
  left->tag = "ClearSide";
  eng::Object* right = MeshNode(w, "BuildingsRight", root, m.left, mat);
  right->layer = Layers::kBuilding;
  right->tag = "ClearSideRight";
  MeshNode(w, "PropsLeft", root, m.propsR, mat)->tag = "ClearSide";
  MeshNode(w, "PropsRight", root, m.propsL, mat)->tag = "ClearSideRight";
  eng::Object* sky = MeshNode(w, "Sky", root, m.sky, Unlit("sky", pal::kSkyLow));
  chunk->skyBkgd = sky;
  return root;
}

eng::MeshPtr MountainMesh() {
  eng::MeshBuilder b("Mountains");
  // A long band of peaks; it drifts sideways slowly for the whole session.
  for (int i = -100; i <= 100; ++i) {
    const float x = static_cast<float>(i) * 15.0f;
    const float h = 4.0f + Hash(i, 1) * 7.0f;
    const float r = 9.0f + Hash(i, 2) * 6.0f;
    b.color(Hash(i, 3) > 0.5f ? pal::kMountain : pal::kMountainFar).at({x, -6.0f + h * 0.5f, Hash(i, 4) * 12.0f})
        .cone(r, h, 5);
    if (h > 9.0f) b.color(pal::kSnow).at({x, -6.0f + h * 0.86f, Hash(i, 4) * 12.0f}).cone(r * 0.14f, h * 0.28f, 5);
  }
  return b.build();
}

}  // namespace

std::vector<std::string> StreetChunkNames() {
  // Five chunks (300 units) keep the road unbroken from under the camera to past the fog.
  std::vector<std::string> names;
  for (int k = 0; k < 5; ++k) names.push_back("StreetChunk" + std::to_string(k % kChunkKinds));
  return names;
}

void RegisterChunkTemplates() {
  for (int k = 0; k < kChunkKinds; ++k)
    eng::registerTemplate("StreetChunk" + std::to_string(k), [k](eng::World& w) { return BuildChunk(w, k); });
}

eng::Object* BuildGround(eng::World& w, eng::Object* parent) {
  // One still slab under the whole street for what falls on it (the thrown grenade); the moving
  // chunks carry only their trigger bands.
  eng::Object* o = Node(w, "Ground", parent, {0, 0, 100.0f});
  auto* slab = o->add<eng::BoxCollider>();
  slab->center = {0, kGroundY - 0.5f, 0};
  slab->size = {2 * (kRoadHalfWidth + 9.0f), 1.0f, 400.0f};
  return o;
}

eng::Object* BuildMountains(eng::World& w, eng::Object* parent) {
  static eng::MeshPtr mesh = MountainMesh();
  // The scenery root stands at world z 150 turned round: local z 58 is world z 92. The peaks
  // are modelled in the street's heights, so they undo the root's lowering.
  eng::Object* o = MeshNode(w, "Mountains", parent, mesh, SharedVertexLit(), {0, -kSceneryY, kSceneryZ - 92.0f});
  o->add<SlowMountainMover>();
  return o;
}

}  // namespace sr::content
