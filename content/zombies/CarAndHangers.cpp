// "ZombieCar": a pickup with a trailer of six small riders and a king on the cab roof.
// "ZombieHangers": four zombies hanging from a steel beam above the street.
#include "content/common/Build.h"
#include "content/level/Street.h"
#include "content/zombies/Effects.h"
#include "content/zombies/ZombieRig.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Layers.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"

namespace sr::content {

namespace {

constexpr int kIgnoreRay = Layers::kIgnoreRay;
constexpr eng::vec3 kTrailerAt{-2.2f, -0.35f, 0};
// The road is at y -1.12 in the car's frame (it stands at -4.38 over the road at -5.5); the
// riders' landing places lie about 0.78 below their frame's origin.
constexpr eng::vec3 kRidersFrame{0, -1.12f + 0.78f, 0};

eng::MeshPtr CabMesh() {
  eng::MeshBuilder b("ZombieCab");
  // Car frame: local x towards the player, the cab in front.
  b.color(0x7A3A3A).at({1.4f, 0.9f, 0}).bevelBox({2.6f, 1.0f, 2.3f}, 0.15f);
  b.color(0x7A3A3A).at({1.0f, 1.8f, 0}).bevelBox({1.6f, 0.9f, 2.1f}, 0.15f);
  b.color(0x9AC8D8).at({1.83f, 1.8f, 0}).box({0.05f, 0.6f, 1.8f});
  b.color(0x3A2A2A).at({2.75f, 0.7f, 0}).box({0.15f, 0.5f, 2.2f});
  b.color(0xFFE07A).at({2.8f, 1.0f, 0.8f}).box({0.06f, 0.2f, 0.35f});
  b.color(0xFFE07A).at({2.8f, 1.0f, -0.8f}).box({0.06f, 0.2f, 0.35f});
  b.color(0x5A8A4A).at({1.2f, 1.0f, 1.16f}).box({1.0f, 0.4f, 0.02f});  // slime splash
  b.color(pal::kBlack);
  for (float x : {0.6f, 2.2f})
    for (float z : {-1.15f, 1.15f}) b.at({x, 0.45f, z}, {90, 0, 0}).cylinder(0.45f, 0.35f, 10);
  return b.build();
}

eng::MeshPtr TrailerPart(int i) {
  eng::MeshBuilder b("TrailerPart");
  switch (i) {
    case 0:  // bed
      b.color(eng::vec4(1)).at({0, 0, 0}).box({3.6f, 0.25f, 2.4f});
      b.color(pal::kBlack);
      for (float z : {-1.2f, 1.2f}) b.at({0, -0.4f, z}, {90, 0, 0}).cylinder(0.45f, 0.35f, 10);
      break;
    case 1:  // left rail
      b.color(eng::vec4(1)).at({0, 0, 0}).box({3.6f, 0.6f, 0.12f});
      break;
    case 2:  // right rail
      b.color(eng::vec4(1)).at({0, 0, 0}).box({3.6f, 0.6f, 0.12f});
      break;
    default:  // back gate
      b.color(eng::vec4(1)).at({0, 0, 0}).box({0.12f, 0.6f, 2.4f});
      break;
  }
  return b.build();
}

// A rider belongs to the car, dead or alive: without a sticker of its own it stays on the car,
// which sticks to the street for all of them when it explodes.
void RideTheCar(eng::World& w, eng::Object& rider) {
  if (auto* cs = rider.get<ChunkSticker>()) w.destroy(cs);
}

eng::Object* BuildZombieCar(eng::World& w) {
  eng::Object* root = Node(w, "ZombieCar", nullptr);
  root->layer = kIgnoreRay;
  auto* car = root->add<ZombieCar>();
  auto* sticker = root->add<ChunkSticker>();
  sticker->setEnabled(false);
  auto* rb = root->add<eng::Rigidbody>();
  rb->isKinematic = true;
  // The chassis reaches down to the road, so a wrecked car lands on the chunk under it.
  auto* chassis = root->add<eng::BoxCollider>();
  chassis->size = {3.0f, 1.2f, 2.3f};
  chassis->center = {1.4f, -0.6f, 0};
  eng::MaterialPtr mat = SharedVertexLit();
  static eng::MeshPtr cab = CabMesh();
  MeshNode(w, "cab", root, cab, mat, {0, -1.1f, 0});

  // The trailer behind the cab; its parts flash when bullets hit it.
  eng::Object* trailer = Node(w, "trailer", root, kTrailerAt);
  trailer->layer = Layers::kTrailer;  // bullets strike it; they do not collide on their own layer
  trailer->add<TrailerHit>();
  auto* tcol = trailer->add<eng::BoxCollider>();
  tcol->size = {3.6f, 0.9f, 2.4f};
  tcol->center = {0, 0.3f, 0};
  static eng::MeshPtr parts[4] = {TrailerPart(0), TrailerPart(1), TrailerPart(2), TrailerPart(3)};
  const eng::vec3 at[4] = {{0, 0, 0}, {0, 0.42f, 1.15f}, {0, 0.42f, -1.15f}, {-1.75f, 0.42f, 0}};
  const uint32_t paint[4] = {0x6A5A4A, 0x8A6A4A, 0x8A6A4A, 0x7A5A3A};
  for (int i = 0; i < 4; ++i) MeshNode(w, "part" + std::to_string(i), trailer, parts[i], Tinted("trailer", paint[i]), at[i]);
  car->trailer = trailer;

  // Six riders standing on the trailer's bed, held by their stop flags; the king on the cab
  // roof. They ride in an upright frame of the car's own, not the trailer's, which tips over
  // when the car explodes: the places they are thrown to must lie on the road.
  eng::Object* riders = Node(w, "riders", root, kRidersFrame);
  const eng::vec3 seats[6] = {{0.9f, 0.12f, 0.6f},  {0.9f, 0.12f, -0.6f}, {0.0f, 0.12f, 0.7f},
                              {0.0f, 0.12f, -0.7f}, {-0.9f, 0.12f, 0.6f}, {-0.9f, 0.12f, -0.6f}};
  for (const eng::vec3& s : seats) {
    eng::Object* z = BuildZombie(w, "mini");
    z->setParent(riders, false);
    z->setLocalPosition(kTrailerAt + s - kRidersFrame);
    Zombie* zomb = z->get<Zombie>();
    zomb->isStationary = true;
    RideTheCar(w, *z);
    car->carZombies.emplace_back(zomb);
  }
  eng::Object* king = BuildZombie(w, "king");
  king->setParent(riders, false);
  king->setLocalPosition(eng::vec3(0.9f, 1.25f, 0) - kRidersFrame);
  king->get<Zombie>()->isStationary = true;
  RideTheCar(w, *king);
  car->zombieKing = king->get<Zombie>();

  eng::Object* boom = Node(w, "exploder", root, {0, 0.5f, 0}, {0, 0, 0}, eng::vec3(3));
  auto* fx = boom->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Fireworks, eng::rgb(0xFF8A3A)));
  fx->playOnAwake = false;
  car->exploder = fx;
  return root;
}

eng::Object* BuildZombieHangers(eng::World& w) {
  // Each group hangs somewhere else along the street.
  eng::Object* root = Node(w, "ZombieHangers", nullptr, {-24.0f - eng::random().range(0.0f, 18.0f), 0, 0});
  auto* hangers = root->add<ZombieHangers>();
  static eng::MeshPtr beam = [] {
    eng::MeshBuilder b("HangBeam");
    b.color(pal::kMetalDark).at({0, 2.6f, 0}).box({0.5f, 0.4f, 12.0f});
    b.color(0xD0A040);
    for (float z = -5.5f; z <= 5.5f; z += 1.0f) b.at({0.26f, 2.6f, z}, {45, 0, 0}).box({0.02f, 0.3f, 0.06f});
    for (float z : {-6.2f, 6.2f}) b.color(pal::kMetalDark).at({0, -1.5f, z}).box({0.4f, 8.6f, 0.4f});
    return b.build();
  }();
  MeshNode(w, "beam", root, beam, SharedVertexLit());
  const float lanes[4] = {-3.0f, -1.0f, 1.0f, 3.0f};
  for (int i = 0; i < 4; ++i) {
    eng::Object* z = BuildZombie(w, "basic");
    z->setParent(root, false);
    // Arms up, hands at the beam.
    z->setLocalPosition({static_cast<float>(i % 2) * 0.8f - 0.4f, -0.8f, lanes[i]});
    hangers->hangers.emplace_back(z->get<Zombie>());
  }
  return root;
}

}  // namespace

void RegisterCarAndHangers() {
  eng::registerTemplate("ZombieCar", BuildZombieCar);
  eng::registerTemplate("ZombieHangers", BuildZombieHangers);
}

}  // namespace sr::content
