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
    b.color(0x5A5D6A).at({0, 0.3f, 0.06f}).cylinder(0.03f, 0.6f, 6);
    b.color(0x1E2A38).at({0, 0.78f, 0}, {-50, 0, 0}).cylinder(0.3f, 0.05f, 18);
    b.color(0xFFC94A).at({0, 0.78f, 0.005f}, {-50, 0, 0}).cylinder(0.33f, 0.04f, 18);
    return b.build();
  });
}

// The checkpoint arch where one street hands over to the next, with barrels and cones.
eng::MeshPtr ArchMesh() {
  return Cached([] {
    eng::MeshBuilder b("CityArch");
    for (float s : {-1.0f, 1.0f}) {
      b.color(0xE8E0D0).at({0, kRoadY + 0.55f, s * 0.82f}).box({0.12f, 1.1f, 0.12f});
      b.color(0xC8664A).at({0, kRoadY + 0.05f, s * 0.82f}).box({0.22f, 0.1f, 0.22f});
    }
    b.color(0xE8E0D0).at({0, kRoadY + 1.12f, 0}).box({0.14f, 0.1f, 1.8f});
    // Chequered flag band.
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 2; ++j)
        b.color((i + j) % 2 ? 0x16131C : 0xFFFFFF)
            .at({-0.02f, kRoadY + 0.98f - 0.1f * static_cast<float>(j), -0.7f + 0.2f * static_cast<float>(i)})
            .box({0.03f, 0.1f, 0.2f});
    for (int i = 0; i < 3; ++i) {
      const float z = -1.05f - 0.18f * static_cast<float>(i);
      b.color(0xD9A441).at({0.25f - 0.2f * static_cast<float>(i), kRoadY + 0.12f, z}).cylinder(0.08f, 0.24f, 8);
      b.color(0x6B4A3A).at({0.25f - 0.2f * static_cast<float>(i), kRoadY + 0.245f, z}).cylinder(0.085f, 0.02f, 8);
    }
    for (float z : {1.0f, 1.2f}) {
      b.color(0xFF7A2A).at({-0.2f, kRoadY + 0.1f, z}).cone(0.07f, 0.2f, 8);
      b.color(0xFFFFFF).at({-0.2f, kRoadY + 0.1f, z}).cylinder(0.055f, 0.03f, 8);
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
  eng::Object* sign = MeshNode(w, "sign", o, SignMesh(), SharedVertexLit(), {-kLineHalf + 0.55f, kRoadY, -1.15f});
  eng::Object* digits = BuildDigitSign(w, "levelTxt", sign, 0xFFFFFF);
  digits->setLocalPosition({0, 0.79f, -0.04f});
  digits->setLocalEulerAngles({-50, 0, 0});
  digits->setLocalScale(0.9f);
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
  box->size = {1.1f, 0.34f, 0.46f};
  box->center = {0, 0.2f, 0};
  box->material.friction = 0;
  car->vehicleRef = Node(w, "vehicleRef", o, {0, 0.005f, 0}, {0, 90, 0}, vec3(0.2f));
  return car;
}

// --- terrains ---

struct Palette {
  uint32_t ground, ground2, wallA, wallB, wallC, roof, accent, tree;
};

void Ground(eng::MeshBuilder& b, uint32_t hex) {
  b.color(hex).at({5, 0.2f, 0}).box({70, 0.6f, 60});
}

void Tower(eng::MeshBuilder& b, vec3 at, vec3 size, uint32_t wall, uint32_t roof, uint32_t window) {
  b.color(wall).at({at.x, at.y + size.y * 0.5f, at.z}).bevelBox(size, 0.05f);
  b.color(roof).at({at.x, at.y + size.y + 0.05f, at.z}).box({size.x + 0.1f, 0.1f, size.z + 0.1f});
  // Window bands on the face towards the road (and the camera).
  const float face = at.z + (at.z > 0 ? -1.0f : 1.0f) * (size.z * 0.5f + 0.005f);
  for (float y = at.y + 0.35f; y < at.y + size.y - 0.2f; y += 0.4f)
    b.color(window).at({at.x, y, face}).box({size.x * 0.8f, 0.16f, 0.02f});
}

void Tree(eng::MeshBuilder& b, vec3 at, float s, uint32_t leaf) {
  b.color(0x6B4A3A).at({at.x, at.y + 0.2f * s, at.z}).cylinder(0.05f * s, 0.4f * s, 6);
  b.color(leaf).at({at.x, at.y + 0.55f * s, at.z}).sphere(0.28f * s, 8, 6);
  b.color(leaf).at({at.x + 0.12f * s, at.y + 0.72f * s, at.z}).sphere(0.18f * s, 7, 5);
}

eng::MeshPtr Downtown() {
  eng::MeshBuilder b("TerrainDowntown");
  Ground(b, 0x5E6F7E);
  const uint32_t walls[] = {0xC8664A, 0x3E8A8A, 0xD9A441, 0x6B4A6E, 0xA24E3E, 0xF0DCC0, 0x4F6D9A};
  // Blocks with streets between them, low in front of the road, towers behind it.
  for (int i = 0; i < 14; ++i) {
    const float x = kTownMinX + 3.0f * static_cast<float>(i);
    for (int row = 0; row < 3; ++row) {
      const float h = Hash(i, row);
      const float z = 2.2f + 2.4f * static_cast<float>(row) + h * 0.4f;
      const float height = 1.2f + 4.5f * h + 1.2f * static_cast<float>(row);
      Tower(b, {x + h, kRoadY - 0.1f, z}, {2.0f, height, 1.8f}, walls[(i + row * 3) % 7], 0x5A3E4E, 0xFFD77A);
    }
    // In front of the road: low shops and parks, so the street stays in view.
    const float h = Hash(i, 9);
    if (i % 3 == 1) {
      b.color(0x5E9A4A).at({x, kRoadY - 0.08f, -2.4f}).box({2.6f, 0.05f, 2.2f});
      Tree(b, {x - 0.6f, kRoadY, -2.0f}, 1.1f, 0x4F7A4A);
      Tree(b, {x + 0.5f, kRoadY, -2.8f}, 1.3f, 0x5E9A4A);
    } else {
      Tower(b, {x + h * 0.5f, kRoadY - 0.1f, -2.3f}, {2.2f, 0.6f + 0.5f * h, 1.6f}, walls[(i + 4) % 7], 0x5A3E4E, 0x9AC8E0);
    }
    // Sidewalk trees and lamps.
    Tree(b, {x + 1.5f, kRoadY, 1.25f}, 0.8f, 0x4F7A4A);
    b.color(0x33343D).at({x + 0.2f, kRoadY + 0.35f, -1.2f}).cylinder(0.025f, 0.7f, 5);
    b.color(0xFFD77A).at({x + 0.2f, kRoadY + 0.72f, -1.2f}).sphere(0.06f, 6, 4);
  }
  return b.build();
}

eng::MeshPtr Harbour() {
  eng::MeshBuilder b("TerrainHarbour");
  // Quays along the road, the sea in front of it.
  b.color(0x2F6E9A).at({5, 0.05f, -17}).box({70, 0.3f, 30});
  b.color(0x8E8478).at({5, 0.2f, 14}).box({70, 0.6f, 27});
  b.color(0x8E8478).at({5, 0.2f, -1.6f}).box({70, 0.6f, 2.6f});
  b.color(0x6B5E54).at({5, 0.22f, -2.95f}).box({70, 0.5f, 0.15f});
  // Wave crests.
  for (int i = 0; i < 40; ++i)
    b.color(0x7FB8D8).at({kTownMinX + Hash(i, 1) * 42.0f, 0.21f, -4.0f - Hash(i, 2) * 10.0f}).box({0.6f, 0.02f, 0.06f});
  // Piers with boats.
  for (int i = 0; i < 6; ++i) {
    const float x = kTownMinX + 2.0f + 7.0f * static_cast<float>(i);
    b.color(0x8A5A3C).at({x, 0.3f, -4.6f}).box({0.5f, 0.1f, 3.2f});
    const uint32_t hull = i % 2 ? 0xF0DCC0 : 0xC8664A;
    b.color(hull).at({x + 0.9f, 0.3f, -5.0f}).bevelBox({0.6f, 0.3f, 1.6f}, 0.1f);
    b.color(0xFFFFFF).at({x + 0.9f, 0.55f, -5.2f}).box({0.4f, 0.25f, 0.5f});
    b.color(0xD8D0C0).at({x + 0.9f, 0.9f, -4.8f}).cylinder(0.02f, 0.9f, 4);
  }
  // Warehouses, stacked containers and cranes behind the road.
  const uint32_t boxes[] = {0xC8664A, 0x3E8A8A, 0xD9A441, 0x4F6D9A, 0x6B4A6E, 0x5E9A4A};
  for (int i = 0; i < 14; ++i) {
    const float x = kTownMinX + 3.0f * static_cast<float>(i);
    if (i % 4 == 0) {
      b.color(0xA8A098).at({x, kRoadY + 0.8f, 3.4f}).box({2.6f, 1.6f, 2.6f});
      b.color(0x6B4A6E).at({x, kRoadY + 1.7f, 3.4f}, {0, 0, 0}).wedge({2.6f, 0.4f, 2.6f});
      b.color(0x3A3450).at({x, kRoadY + 0.4f, 2.09f}).box({1.2f, 0.8f, 0.02f});
    } else {
      for (int k = 0; k < 3; ++k)
        for (int lvl = 0; lvl < 1 + static_cast<int>(Hash(i, k) * 3.0f); ++lvl)
          b.color(boxes[(i + k + lvl) % 6])
              .at({x - 0.7f + 0.7f * static_cast<float>(k), kRoadY + 0.2f + 0.4f * static_cast<float>(lvl), 2.4f + Hash(k, i)})
              .box({0.6f, 0.38f, 1.4f});
    }
    if (i % 5 == 2) {
      b.color(0xFF9000).at({x, kRoadY + 2.0f, 6.0f}).box({0.2f, 4.0f, 0.2f});
      b.color(0xFF9000).at({x, kRoadY + 4.0f, 4.3f}).box({0.18f, 0.18f, 4.0f});
      b.color(0x33343D).at({x, kRoadY + 3.3f, 2.6f}).cylinder(0.02f, 1.4f, 4);
    }
    b.color(0x33343D).at({x + 1.2f, kRoadY + 0.12f, -1.2f}).cylinder(0.08f, 0.24f, 6);  // bollards
  }
  // A lighthouse on the breakwater.
  b.color(0xFFFFFF).at({-9.0f, 0.9f, -9.0f}).frustum(0.5f, 0.35f, 2.2f, 12);
  b.color(0xC8664A).at({-9.0f, 1.6f, -9.0f}).frustum(0.46f, 0.4f, 0.4f, 12);
  b.color(0xFFD77A).at({-9.0f, 2.2f, -9.0f}).cylinder(0.28f, 0.3f, 10);
  b.color(0x8E8478).at({-9.0f, 0.1f, -9.0f}).cylinder(1.2f, 0.3f, 12);
  return b.build();
}

eng::MeshPtr DesertTown() {
  eng::MeshBuilder b("TerrainDesert");
  Ground(b, 0xE0B07A);
  // Dunes and red mesas far behind the road.
  for (int i = 0; i < 10; ++i) {
    const float x = kTownMinX + 4.5f * static_cast<float>(i);
    const float h = Hash(i, 3);
    b.color(0xB8593A).at({x, kRoadY + 1.2f + h, 11.0f + 2.0f * h}).frustum(2.4f, 1.6f, 2.4f + 2.0f * h, 7);
    b.color(0xD9784A).at({x, kRoadY + 2.45f + 2.0f * h, 11.0f + 2.0f * h}).cylinder(1.62f, 0.1f, 7);
    b.color(0xEAC28A).at({x + 2.0f, kRoadY - 0.2f, -6.0f - 3.0f * h}).sphere(1.6f, 9, 5);
  }
  // Adobe houses with flat roofs and beams, a saloon, a water tower.
  const uint32_t walls[] = {0xE8C9A0, 0xD9A37A, 0xF0DCC0, 0xC8864A};
  for (int i = 0; i < 14; ++i) {
    const float x = kTownMinX + 3.0f * static_cast<float>(i);
    const float h = Hash(i, 5);
    const float z = 2.3f + h;
    b.color(walls[i % 4]).at({x, kRoadY + 0.5f + 0.3f * h, z}).bevelBox({2.0f, 1.0f + 0.6f * h, 1.8f}, 0.12f);
    b.color(0x6B4A3A);
    for (int k = 0; k < 4; ++k) b.at({x - 0.75f + 0.5f * static_cast<float>(k), kRoadY + 0.85f + 0.6f * h, z - 0.95f}).box({0.06f, 0.06f, 0.2f});
    b.color(0x3A3450).at({x + 0.3f, kRoadY + 0.3f, z - 0.91f}).box({0.4f, 0.6f, 0.02f});
    if (i % 4 == 1) {
      b.color(0x8A5A3C).at({x, kRoadY + 1.8f + 0.3f * h, z}).cylinder(0.5f, 0.7f, 10);
      b.color(0x5A3E4E).at({x, kRoadY + 2.25f + 0.3f * h, z}).cone(0.55f, 0.3f, 10);
    }
    // Cacti and rocks in front of the road.
    const float cx = x + 1.0f, cz = -1.6f - 1.4f * Hash(i, 7);
    b.color(0x5E8A3A).at({cx, kRoadY + 0.3f, cz}).capsule(0.08f, 0.6f, 6, 1);
    b.color(0x5E8A3A).at({cx + 0.12f, kRoadY + 0.35f, cz}, {0, 0, -30}).capsule(0.05f, 0.25f, 6, 1);
    b.color(0x9C7E6A).at({x - 0.8f, kRoadY - 0.05f, -2.2f - Hash(i, 8)}).sphere(0.18f + 0.1f * h, 6, 4);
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
