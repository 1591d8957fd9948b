#pragma once
// The zombie car: a trailer full of small zombies with a "king" on top, driven up the street
// until it stops short of the vehicle. It explodes when its riders are down, its king dies, its
// trailer takes enough hits or a grenade lands near it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class ParticleSystem;
}

namespace sr {

class Zombie;

class ZombieCar : public eng::ComponentT<ZombieCar> {
 public:
  static constexpr const char* kTypeName = "ZombieCar";
  static constexpr float kStopX = -10.55969f;

  std::vector<eng::Ref<Zombie>> carZombies;
  bool isDestroyed = false;
  eng::Ref<Zombie> zombieKing;
  int carZombieCount = 6;
  eng::Ref<eng::ParticleSystem> exploder;
  eng::Ref<eng::Object> trailer;
  int carHealth = 20;

  void InitMe();
  void ZombieKilled();
  void KingKilled() { ExplodeCar(); }
  void HitCar();
  void ExplodeCar();
  void CaughtPlayer();
  void WobbleCar();
  void CancelWobble();
  void Flash(eng::Object& go);
  void FinishDestroy();

  void fixedUpdate(float dt) override;
  void describe(eng::Describer& d) override;
};

// On the trailer: a bullet that has not hit yet counts as one hit on the car.
class TrailerHit : public eng::ComponentT<TrailerHit> {
 public:
  static constexpr const char* kTypeName = "TrailerHit";
  void onCollisionEnter(const eng::Collision& c) override;
};

class ZombieHangers : public eng::ComponentT<ZombieHangers> {
 public:
  static constexpr const char* kTypeName = "ZombieHangers";
  std::vector<eng::Ref<Zombie>> hangers;

  void InitMe();
  void BeginDropping();
  void DelayedDestroy();

  void describe(eng::Describer& d) override {
    d.field("hangers", hangers);
    d.op("BeginDropping", &ZombieHangers::BeginDropping);
    d.op("DelayedDestroy", &ZombieHangers::DelayedDestroy);
  }
};

}  // namespace sr
