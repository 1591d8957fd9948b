// The resource template "City": a little diorama seen from above. One road runs along +X; each
// street line is a 7.27-long stretch of it with its number sign, its fill stripe, the mini
// zombies and a checkpoint arch at its far end. Three terrains dress the town around the road:
// a downtown of towers and parks, a harbour on the water, and a desert town under red mesas.
// Map space: x along the road, z across it (the camera sits on the -z side), y up; the road's
// surface is at y 0.6.
#include <array>
#include <cmath>
#include <string>

#include "content/city/CityContent.h"
#include "content/city/CityFigures.h"
#include "content/city/DigitSign.h"
#include "content/common/Build.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/armoury/MiniCar.h"
#include "game/city/City.h"
#include "game/city/CityLine.h"

namespace sr::content {

namespace {

using eng::vec3;

constexpr float kRoadY = 0.6f;
constexpr float kLineHalf = 3.635f;
constexpr float kRoadHalf = 0.55f;
constexpr float kFillStartX = -3.775f;
// The town spreads this far along the road, past the fake line and the last line.
constexpr float kTownMinX = -16.0f, kTownMaxX = 26.0f;

// Deterministic scatter so every terrain keeps its layout.
float Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

// --- the pieces of a street line ---

eng::MeshPtr RoadMesh() {
  return Cached([] {
    eng::MeshBuilder b("CityRoad");
    b.color(0x3C3848).at({0, kRoadY - 0.1f, 0}).box({2 * kLineHalf, 0.2f, 2 * kRoadHalf});
    for (float s : {-1.0f, 1.0f}) {
      b.color(0xD8CFC0).at({0, kRoadY - 0.04f, s * (kRoadHalf + 0.06f)}).box({2 * kLineHalf, 0.12f, 0.12f});
      b.color(0xA89C94).at({0, kRoadY - 0.08f, s * (kRoadHalf + 0.32f)}).box({2 * kLineHalf, 0.1f, 0.4f});
    }
    // Dashes either side of the fill stripe.
    for (float x = -kLineHalf + 0.3f; x < kLineHalf; x += 0.9f)
      for (float s : {-1.0f, 1.0f}) b.color(0xF2D07A).at({x + 0.2f, kRoadY + 0.003f, s * 0.3f}).box({0.4f, 0.01f, 0.05f});
    return b.build();
  });
}

eng::MeshPtr FillMesh() {
  return Cached([] {
    eng::MeshBuilder b("CityFill");
    b.color(0xFFFFFF).at({0, 0, 0}).box({1.0f, 0.02f, 0.16f});
    return b.build();
  });
}

eng::MeshPtr DotMesh() {
  return Cached([] {
    eng::MeshBuilder b("CityDot");
    b.color(0xFFFFFF).at({0, 0, 0}).cylinder(0.26f, 0.03f, 16);
    b.color(0xFF5A5A).at({0, 0.02f, 0}).cylinder(0.17f, 0.03f, 16);
    b.color(0xFFFFFF).at({0, 0.04f, 0}).cylinder(0.07f, 0.03f, 12);
    return b.build();
  });
}

// The street sign: a round plate on a post, tipped back towards the camera.
eng::MeshPtr SignMesh() {
  return Cached([] {
    eng::MeshBuilder b("CitySign");
    b.color(0x5A5D6A).at({0, 0.22f, 0.04f}).cylinder(0.02f, 0.44f, 6);
    b.color(0xFFC94A).at({0, 0.56f, 0.004f}, {-50, 0, 0}).cylinder(0.2f, 0.03f, 20);
    b.color(0x2F6FD0).at({0, 0.56f, 0}, {-50, 0, 0}).cylinder(0.18f, 0.04f, 20);
    return b.build();
  });
}

// The checkpoint arch where one street hands over to the next, with barrels and cones.
eng::MeshPtr ArchMesh() {
  return Cached([] {
    eng::MeshBuilder b("CityArch");
    for (float s : {-1.0f, 1.0f}) {
      b.color(0xE8E0D0).at({0, kRoadY + 0.36f, s * 0.8f}).box({0.06f, 0.72f, 0.06f});
      b.color(0xC8664A).at({0, kRoadY + 0.03f, s * 0.8f}).box({0.14f, 0.06f, 0.14f});
    }
    b.color(0xE8E0D0).at({0, kRoadY + 0.74f, 0}).box({0.08f, 0.06f, 1.7f});
    // Chequered flag band.
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 2; ++j)
        b.color((i + j) % 2 ? 0x16131C : 0xFFFFFF)
            .at({-0.02f, kRoadY + 0.65f - 0.07f * static_cast<float>(j), -0.7f + 0.2f * static_cast<float>(i)})
            .box({0.02f, 0.07f, 0.2f});
    for (int i = 0; i < 3; ++i) {
      const float z = -1.0f - 0.12f * static_cast<float>(i);
      b.color(0xD9A441).at({0.2f - 0.13f * static_cast<float>(i), kRoadY + 0.07f, z}).cylinder(0.05f, 0.14f, 8);
      b.color(0x6B4A3A).at({0.2f - 0.13f * static_cast<float>(i), kRoadY + 0.145f, z}).cylinder(0.052f, 0.015f, 8);
    }
    for (float z : {0.98f, 1.12f}) {
      b.color(0xFF7A2A).at({-0.15f, kRoadY + 0.06f, z}).cone(0.045f, 0.13f, 8);
      b.color(0xFFFFFF).at({-0.15f, kRoadY + 0.06f, z}).cylinder(0.035f, 0.02f, 8);
    }
    return b.build();
  });
}

CityLine* BuildLine(eng::World& w, const std::string& name, eng::Object* parent, bool withZombies) {
  eng::Object* o = Node(w, name, parent);
  auto* line = o->add<CityLine>();
  MeshNode(w, "road", o, RoadMesh(), SharedVertexLit());
  eng::Object* fill = MeshNode(w, "lineFill", o, FillMesh(), Unlit("cityFill", 0x7CFF5A), {kFillStartX, kRoadY + 0.005f, 0},
                               {0, 0, 0}, {0.001f, 1, 1});
  line->lineFill = fill;
  eng::Object* dot = MeshNode(w, "dot", o, DotMesh(), SharedVertexLit(), {-kLineHalf + 0.3f, kRoadY + 0.01f, 0});
  eng::Object* burst = Node(w, "dotParticle", dot, {0, 0.1f, 0});
  auto* ps = burst->add<eng::ParticleSystem>(eng::ParticlePreset::Confetti);
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(0xFFC94A), eng::rgb(0x7CFF5A), eng::rgb(0x3FA7D6), eng::rgb(0xFF5A5A), eng::rgb(0xFFFFFF)};
  ps->size = {0.04f, 0.08f};
  ps->speed = {1.0f, 2.5f};
  line->dotParticle = ps;
  eng::Object* sign = MeshNode(w, "sign", o, SignMesh(), SharedVertexLit(), {-kLineHalf + 0.45f, kRoadY - 0.08f, -0.95f});
  eng::Object* digits = BuildDigitSign(w, "levelTxt", sign, 0xFFFFFF);
  // In the plate's face, upright on the screen.
  digits->setLocalPosition({0, 0.575f, -0.025f});
  digits->setLocalEulerAngles({40, 0, 0});
  digits->setLocalScale(0.6f);
  line->levelTxt = digits->get<eng::Text>();
  line->endLineItems = MeshNode(w, "endLineItems", o, ArchMesh(), SharedVertexLit(), {kLineHalf - 0.12f, 0, 0});
  if (withZombies) {
    eng::Object* crowd = Node(w, "zombies", o);
    line->zombieRef = BuildMiniZombie(w, crowd);
    line->bossZombie = BuildBossFigure(w, crowd);
  }
  return line;
}

// --- the map car ---

MiniCar* BuildCar(eng::World& w, eng::Object* parent, float x) {
  eng::Object* o = Node(w, "vehicle", parent, {x, kRoadY, 0});
  auto* car = o->add<MiniCar>();
  auto* body = o->add<eng::Rigidbody>();
  // Heavy, so the figures fly and the car keeps its line; the push takes it to the next street in
  // about three seconds.
  body->mass = 20000;
  body->angularDrag = 5;
  // It glides just above the road: no friction to fight, and figures still meet its bumper.
  body->useGravity = false;
  car->rigid = body;
  auto* box = o->add<eng::BoxCollider>();
  box->size = {0.95f, 0.3f, 0.42f};
  box->center = {0, 0.18f, 0};
  box->material.friction = 0;
  car->vehicleRef = Node(w, "vehicleRef", o, {0, 0.005f, 0}, {0, 90, 0}, vec3(0.17f));
  return car;
}

// --- terrains ---

struct Palette {
  uint32_t ground, ground2, wallA, wallB, wallC, roof, accent, tree;
};

void Ground(eng::MeshBuilder& b, uint32_t hex) {
  b.color(hex).at({5, 0.2f, 0}).box({70, 0.6f, 60});
}

// A building whose face towards the road (and the camera) has rows of lit windows.
void Tower(eng::MeshBuilder& b, vec3 at, vec3 size, uint32_t wall, uint32_t roof, uint32_t window) {
  b.color(wall).at({at.x, at.y + size.y * 0.5f, at.z}).bevelBox(size, 0.04f);
  b.color(roof).at({at.x, at.y + size.y + 0.03f, at.z}).box({size.x + 0.06f, 0.06f, size.z + 0.06f});
  // What the camera sees most of: the roof, with its vents and a water tank or two.
  b.color(0xECE6E0).at({at.x, at.y + size.y + 0.065f, at.z}).box({size.x - 0.12f, 0.01f, size.z - 0.12f});
  b.color(0x8A8A94).at({at.x - size.x * 0.22f, at.y + size.y + 0.12f, at.z + size.z * 0.18f}).box({0.22f, 0.1f, 0.16f});
  if (size.y > 1.0f)
    b.color(0x8A5A3C).at({at.x + size.x * 0.25f, at.y + size.y + 0.16f, at.z - size.z * 0.2f}).cylinder(0.09f, 0.18f, 8);
  const float face = at.z + (at.z > 0 ? -1.0f : 1.0f) * (size.z * 0.5f + 0.005f);
  for (float y = at.y + 0.22f; y < at.y + size.y - 0.12f; y += 0.26f)
    for (float x = -size.x * 0.5f + 0.18f; x < size.x * 0.5f - 0.1f; x += 0.24f)
      b.color(window).at({at.x + x, y, face}).box({0.12f, 0.12f, 0.02f});
}

void Tree(eng::MeshBuilder& b, vec3 at, float s, uint32_t leaf) {
  b.color(0x6B4A3A).at({at.x, at.y + 0.12f * s, at.z}).cylinder(0.03f * s, 0.24f * s, 6);
  b.color(leaf).at({at.x, at.y + 0.34f * s, at.z}).sphere(0.17f * s, 8, 6);
  b.color(leaf).at({at.x + 0.07f * s, at.y + 0.45f * s, at.z}).sphere(0.11f * s, 7, 5);
}

void Lamp(eng::MeshBuilder& b, vec3 at) {
  b.color(0x33343D).at({at.x, at.y + 0.22f, at.z}).cylinder(0.015f, 0.44f, 5);
  b.color(0xFFD77A).at({at.x, at.y + 0.45f, at.z}).sphere(0.035f, 6, 4);
}

eng::MeshPtr Downtown() {
  eng::MeshBuilder b("TerrainDowntown");
  Ground(b, 0x9AA8B4);
  const uint32_t walls[] = {0xC8664A, 0x3E8A8A, 0xD9A441, 0x8A6A9A, 0xA24E3E, 0xF0DCC0, 0x4F6D9A};
  // Behind the road: blocks of towers, taller the further back; in front of it: low shops and
  // parks, so the street stays in view.
  for (int i = 0; i < 24; ++i) {
    const float x = kTownMinX + 1.75f * static_cast<float>(i);
    for (int row = 0; row < 4; ++row) {
      const float h = Hash(i, row);
      const float z = 1.75f + 1.45f * static_cast<float>(row);
      const float height = 0.6f + 1.2f * h + 0.5f * static_cast<float>(row);
      Tower(b, {x + 0.2f * h, kRoadY - 0.1f, z}, {1.35f, height, 1.1f}, walls[(i * 3 + row) % 7], 0xB8AEB0, 0xFFE6A0);
    }
    const float h = Hash(i, 9);
    if (i % 4 == 1) {
      b.color(0x7DBA5A).at({x + 0.4f, kRoadY - 0.08f, -2.2f}).box({3.2f, 0.04f, 1.9f});
      b.color(0xD8CFC0).at({x + 0.4f, kRoadY - 0.06f, -2.2f}).box({3.0f, 0.02f, 0.2f});
      Tree(b, {x - 0.4f, kRoadY - 0.06f, -1.8f}, 1.0f, 0x4F8A4A);
      Tree(b, {x + 0.9f, kRoadY - 0.06f, -2.6f}, 1.2f, 0x5E9A4A);
      Tree(b, {x + 1.6f, kRoadY - 0.06f, -1.9f}, 0.9f, 0x6AAA52);
    } else if (i % 4 != 2) {
      Tower(b, {x, kRoadY - 0.1f, -2.2f}, {1.4f, 0.35f + 0.25f * h, 1.2f}, walls[(i + 4) % 7], 0xB8AEB0, 0x9AC8E0);
      b.color(i % 2 ? 0xFF7A7A : 0x7AC8FF).at({x, kRoadY + 0.2f, -1.55f}, {-30, 0, 0}).box({1.2f, 0.03f, 0.18f});  // awning
    }
    // A side street, then a second row of blocks and gardens towards the camera.
    b.color(0x4A4658).at({x, kRoadY - 0.095f, -3.35f}).box({1.75f, 0.01f, 0.6f});
    if (i % 3 == 0) {
      b.color(0x7DBA5A).at({x, kRoadY - 0.09f, -4.6f}).box({1.6f, 0.02f, 1.6f});
      b.color(0x9ED8E8).at({x, kRoadY - 0.05f, -4.6f}).cylinder(0.28f, 0.06f, 14);  // a fountain
      b.color(0xD8CFC0).at({x, kRoadY - 0.02f, -4.6f}).cylinder(0.08f, 0.14f, 8);
      Tree(b, {x - 0.55f, kRoadY - 0.08f, -4.1f}, 0.9f, 0x4F8A4A);
      Tree(b, {x + 0.6f, kRoadY - 0.08f, -5.1f}, 1.0f, 0x6AAA52);
    } else {
      Tower(b, {x, kRoadY - 0.1f, -4.6f}, {1.45f, 0.5f + 0.6f * Hash(i, 11), 1.4f}, walls[(i + 2) % 7], 0xB8AEB0, 0xFFE6A0);
    }
    // Sidewalk trees and lamps.
    if (i % 2 == 0) Tree(b, {x + 0.9f, kRoadY - 0.08f, 1.15f}, 0.7f, 0x4F8A4A);
    Lamp(b, {x + 0.3f, kRoadY - 0.08f, -1.05f});
  }
  return b.build();
}

eng::MeshPtr Harbour() {
  eng::MeshBuilder b("TerrainHarbour");
  // Quays along the road, the sea in front of it.
  b.color(0x3E8CC0).at({5, 0.05f, -17}).box({70, 0.3f, 30});
  b.color(0xA89C90).at({5, 0.2f, 14}).box({70, 0.6f, 27});
  b.color(0xA89C90).at({5, 0.2f, -1.6f}).box({70, 0.6f, 2.6f});
  b.color(0x6B5E54).at({5, 0.22f, -2.95f}).box({70, 0.5f, 0.12f});
  // Wave crests.
  for (int i = 0; i < 60; ++i)
    b.color(0x9FD0EA).at({kTownMinX + Hash(i, 1) * 42.0f, 0.205f, -3.4f - Hash(i, 2) * 9.0f}).box({0.35f, 0.01f, 0.04f});
  // Piers with fishing boats.
  for (int i = 0; i < 8; ++i) {
    const float x = kTownMinX + 1.5f + 5.3f * static_cast<float>(i);
    b.color(0x8A5A3C).at({x, 0.28f, -3.9f}).box({0.3f, 0.06f, 1.8f});
    for (float z : {-3.2f, -4.0f, -4.7f}) b.color(0x6B4A3A).at({x, 0.15f, z}).cylinder(0.03f, 0.3f, 5);
    const uint32_t hull = i % 3 == 0 ? 0xF0DCC0 : i % 3 == 1 ? 0xC8664A : 0x3E8A8A;
    b.color(hull).at({x + 0.55f, 0.26f, -4.3f}).bevelBox({0.36f, 0.18f, 0.95f}, 0.06f);
    b.color(0xFFFFFF).at({x + 0.55f, 0.42f, -4.45f}).box({0.24f, 0.15f, 0.3f});
    b.color(0xD8D0C0).at({x + 0.55f, 0.62f, -4.15f}).cylinder(0.012f, 0.55f, 4);
  }
  // Warehouses, stacked containers and cranes behind the road.
  const uint32_t boxes[] = {0xC8664A, 0x3E8A8A, 0xD9A441, 0x4F6D9A, 0x8A6A9A, 0x5E9A4A};
  for (int i = 0; i < 24; ++i) {
    const float x = kTownMinX + 1.75f * static_cast<float>(i);
    if (i % 5 == 0) {
      b.color(0xC0B8AC).at({x, kRoadY + 0.45f, 2.6f}).box({1.5f, 0.9f, 1.6f});
      b.color(0x8A6A9A).at({x, kRoadY + 0.95f, 2.6f}).wedge({1.5f, 0.25f, 1.6f});
      b.color(0x3A3450).at({x, kRoadY + 0.28f, 1.79f}).box({0.7f, 0.5f, 0.02f});
    } else {
      for (int k = 0; k < 2; ++k)
        for (int lvl = 0; lvl < 1 + static_cast<int>(Hash(i, k) * 3.0f); ++lvl)
          b.color(boxes[(i + k * 2 + lvl) % 6])
              .at({x - 0.3f + 0.6f * static_cast<float>(k), kRoadY + 0.12f + 0.24f * static_cast<float>(lvl), 2.0f + 0.4f * Hash(k, i)})
              .box({0.5f, 0.23f, 1.0f});
    }
    if (i % 6 == 3) {
      b.color(0xFF9000).at({x, kRoadY + 1.2f, 4.4f}).box({0.12f, 2.4f, 0.12f});
      b.color(0xFF9000).at({x, kRoadY + 2.4f, 3.3f}).box({0.1f, 0.1f, 2.6f});
      b.color(0x33343D).at({x, kRoadY + 1.95f, 2.3f}).cylinder(0.012f, 0.9f, 4);
    }
    b.color(0x33343D).at({x + 0.8f, kRoadY + 0.0f, -1.05f}).cylinder(0.035f, 0.1f, 6);  // bollards
    // The quay in front: lamps, fish crates, barrels, nets drying and benches facing the sea.
    Lamp(b, {x + 0.2f, kRoadY - 0.08f, -1.15f});
    const float h = Hash(i, 21);
    if (i % 3 == 0) {
      for (int k = 0; k < 3; ++k)
        b.color(k % 2 ? 0x8A5A3C : 0xA87A4C).at({x - 0.3f + 0.22f * static_cast<float>(k), kRoadY - 0.02f + 0.1f * static_cast<float>(k % 2), -2.1f}).box({0.2f, 0.12f, 0.2f});
      b.color(0x5A9AC8).at({x + 0.1f, kRoadY + 0.08f, -2.1f}).box({0.16f, 0.04f, 0.16f});
    } else if (i % 3 == 1) {
      b.color(0x6B4A3A).at({x, kRoadY - 0.04f, -2.55f}).box({0.5f, 0.03f, 0.12f});  // a bench
      for (float dx : {-0.2f, 0.2f}) b.color(0x33343D).at({x + dx, kRoadY - 0.07f, -2.55f}).box({0.03f, 0.06f, 0.1f});
      b.color(0x3E8A8A).at({x + 0.6f, kRoadY + 0.0f, -1.8f}).cylinder(0.07f, 0.18f, 8);
      b.color(0xC8664A).at({x + 0.78f, kRoadY + 0.0f, -1.85f}).cylinder(0.07f, 0.18f, 8);
    } else {
      b.color(0xD8C8A0).at({x, kRoadY - 0.02f, -2.0f - 0.3f * h}, {0, 20.0f * h, 0}).box({0.6f, 0.05f, 0.35f});  // nets
      b.color(0x6B4A3A).at({x - 0.3f, kRoadY + 0.1f, -2.0f - 0.3f * h}).box({0.03f, 0.25f, 0.03f});
      b.color(0x6B4A3A).at({x + 0.3f, kRoadY + 0.1f, -2.0f - 0.3f * h}).box({0.03f, 0.25f, 0.03f});
    }
  }
  // A lighthouse on the breakwater.
  b.color(0x8E8478).at({-6.5f, 0.2f, -6.5f}).cylinder(0.7f, 0.2f, 12);
  b.color(0xFFFFFF).at({-6.5f, 0.75f, -6.5f}).frustum(0.3f, 0.22f, 1.2f, 12);
  b.color(0xC8664A).at({-6.5f, 1.1f, -6.5f}).frustum(0.28f, 0.25f, 0.22f, 12);
  b.color(0xFFD77A).at({-6.5f, 1.45f, -6.5f}).cylinder(0.16f, 0.18f, 10);
  b.color(0xC8664A).at({-6.5f, 1.62f, -6.5f}).cone(0.2f, 0.16f, 10);
  return b.build();
}

eng::MeshPtr DesertTown() {
  eng::MeshBuilder b("TerrainDesert");
  Ground(b, 0xE8C08A);
  // Red mesas and dunes far behind the road.
  for (int i = 0; i < 12; ++i) {
    const float x = kTownMinX + 3.8f * static_cast<float>(i);
    const float h = Hash(i, 3);
    b.color(0xC0603E).at({x, kRoadY + 0.8f + 0.6f * h, 7.5f + 2.0f * h}).frustum(1.6f, 1.1f, 1.6f + 1.2f * h, 7);
    b.color(0xDA7E50).at({x, kRoadY + 1.62f + 1.2f * h, 7.5f + 2.0f * h}).cylinder(1.12f, 0.06f, 7);
    b.color(0xF0CC98).at({x + 1.6f, kRoadY - 0.3f, -5.5f - 2.0f * h}, {0, 30.0f * h, 0}, {1.6f, 0.5f, 1.0f}).sphere(0.8f, 10, 5);
    // A ranch fence and a tumbleweed on the way.
    for (int k = 0; k < 4; ++k) b.color(0x8A5A3C).at({x + 0.4f * static_cast<float>(k), kRoadY + 0.02f, -3.4f}).box({0.04f, 0.22f, 0.04f});
    b.color(0x8A5A3C).at({x + 0.6f, kRoadY + 0.08f, -3.4f}).box({1.3f, 0.03f, 0.02f});
    b.color(0xB89A6A).at({x + 2.2f, kRoadY - 0.02f, -4.2f + h}).sphere(0.09f, 6, 4);
  }
  // Adobe houses with flat roofs and beams, water towers, a saloon.
  const uint32_t walls[] = {0xF0D2A8, 0xE0A87E, 0xF6E4C8, 0xD0905A};
  for (int i = 0; i < 24; ++i) {
    const float x = kTownMinX + 1.75f * static_cast<float>(i);
    const float h = Hash(i, 5);
    const float z = 1.9f + 0.5f * h;
    const float tall = 0.55f + 0.35f * h;
    b.color(walls[i % 4]).at({x, kRoadY + tall * 0.5f, z}).bevelBox({1.3f, tall, 1.1f}, 0.08f);
    b.color(0x6B4A3A);
    for (int k = 0; k < 4; ++k) b.at({x - 0.45f + 0.3f * static_cast<float>(k), kRoadY + tall - 0.08f, z - 0.58f}).box({0.04f, 0.04f, 0.12f});
    b.color(0x3A3450).at({x + 0.2f, kRoadY + 0.18f, z - 0.56f}).box({0.22f, 0.36f, 0.02f});
    b.color(0x5A9AC8).at({x - 0.3f, kRoadY + tall * 0.6f, z - 0.56f}).box({0.16f, 0.14f, 0.02f});
    if (i % 5 == 2) {
      for (float dx : {-0.2f, 0.2f})
        for (float dz : {-0.2f, 0.2f}) b.color(0x6B4A3A).at({x + dx, kRoadY + 0.55f, z + 1.3f + dz}).box({0.04f, 1.1f, 0.04f});
      b.color(0x8A5A3C).at({x, kRoadY + 1.25f, z + 1.3f}).cylinder(0.32f, 0.42f, 10);
      b.color(0x5A3E4E).at({x, kRoadY + 1.52f, z + 1.3f}).cone(0.36f, 0.2f, 10);
    }
    // Cacti and rocks in front of the road.
    const float cx = x + 0.6f, cz = -1.4f - 1.2f * Hash(i, 7);
    b.color(0x5E8A3A).at({cx, kRoadY + 0.12f, cz}).capsule(0.05f, 0.36f, 6, 1);
    b.color(0x5E8A3A).at({cx + 0.07f, kRoadY + 0.18f, cz}, {0, 0, -35}).capsule(0.03f, 0.16f, 6, 1);
    b.color(0x5E8A3A).at({cx - 0.06f, kRoadY + 0.14f, cz}, {0, 0, 40}).capsule(0.03f, 0.12f, 6, 1);
    b.color(0xB09080).at({x - 0.5f, kRoadY - 0.08f, -2.0f - Hash(i, 8)}).sphere(0.09f + 0.06f * h, 6, 4);
    const float fx = x + 0.3f, fz = -4.8f - 1.5f * Hash(i, 12);
    b.color(0x6E9A46).at({fx, kRoadY + 0.1f, fz}).capsule(0.06f, 0.42f, 6, 1);
    b.color(0x6E9A46).at({fx + 0.08f, kRoadY + 0.16f, fz}, {0, 0, -40}).capsule(0.035f, 0.18f, 6, 1);
  }
  return b.build();
}

eng::Object* BuildTerrains(eng::World& w, eng::Object* root) {
  eng::Object* holder = Node(w, "terrainHolder", root);
  MeshNode(w, "Downtown", holder, Cached([] { return Downtown(); }), SharedVertexLit());
  MeshNode(w, "Harbour", holder, Cached([] { return Harbour(); }), SharedVertexLit());
  MeshNode(w, "DesertTown", holder, Cached([] { return DesertTown(); }), SharedVertexLit());
  return holder;
}

eng::Object* BuildCityMap(eng::World& w) {
  eng::Object* root = Node(w, "City", nullptr);
  auto* city = root->add<City>();
  city->terrainHolder = BuildTerrains(w, root);
  // The ground the figures and the car stand on.
  eng::Object* ground = Node(w, "ground", root);
  auto* floor = ground->add<eng::BoxCollider>();
  floor->size = {kTownMaxX - kTownMinX, 0.6f, 8.0f};
  floor->center = {0.5f * (kTownMaxX + kTownMinX), kRoadY - 0.3f, 0};
  eng::Object* holder = Node(w, "cityLineHolder", root);
  city->cityLineHolder = holder;
  CityLine* ref = BuildLine(w, "cityLineRef", holder, true);
  ref->object()->setActive(false);
  city->cityLineRef = ref;
  CityLine* fake = BuildLine(w, "fakeLine", holder, false);
  fake->object()->setLocalPosition({-City::kLineSpacing, 0, 0});
  fake->object()->setActive(false);
  city->fakeLine = fake;
  const float startX = -kLineHalf + 0.45f;
  city->vehicle = BuildCar(w, holder, startX);
  city->fakeCar = Node(w, "fakeCar", holder, {startX, kRoadY, 0});
  return root;
}

}  // namespace

void RegisterCityTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerTemplate("City", [](eng::World& w) { return BuildCityMap(w); });
}

}  // namespace sr::content
