#pragma once
// An ordinary street zombie: walks towards the vehicle every physics step, takes hits from the
// aim ray and from bullets, bursts into fragments, and reports its death, its split and its
// arrival at the player to the level.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/enemies/ZombieType.h"

namespace eng {
class Animator;
class ParticleSystem;
class MeshRenderer;
}  // namespace eng

namespace sr {

class GrenadeExploder;
class LevelRunner;

class Zombie : public eng::ComponentT<Zombie> {
 public:
  static constexpr const char* kTypeName = "Zombie";

  // Local x beyond which a zombie is at the vehicle, and where it stops.
  static constexpr float kDangerX = -10.51221f;
  static constexpr float kStopX = -5.51221f;
  static constexpr float kBombStopX = -6.51221f;

  eng::Ref<eng::Object> geom;
  eng::Ref<eng::Object> rig;
  bool isDestroyed = false;
  int health = 3;
  int healthMax = 3;
  eng::Ref<eng::ParticleSystem> explode;
  eng::Ref<eng::ParticleSystem> bulletHit;
  eng::Ref<eng::ParticleSystem> glassExplode;
  eng::Ref<eng::Object> armLeft, armRight;
  eng::Ref<eng::Object> eliteIcon;
  bool isFake = false;
  bool shouldKilled = false;
  bool caughtPlayer = false;
  bool waveMode = false;
  bool isStationary = false;
  float savedScale = 0;
  int splitCount = 0;
  std::vector<std::string> deathAnims{"Death", "Death1", "Death2"};
  const ZombieType* myType = nullptr;
  eng::Ref<GrenadeExploder> myGrenade;

  void InitMe(const ZombieType& _type);
  void SetElite();
  void SetScaler(float _amt);
  void SetWaveMode(float _time);
  void SetWindowMode();
  void SetHanging();
  void DropHanging();
  void ActivateRunningForward();
  void ActivateRunningForwardMore();
  void MoveCenter();
  void RandomizeAnimSpeed();
  void HitMe(const eng::vec3& _position, bool _isHead = false);
  void ExplodeMe();
  void ResetSplit() { health = healthMax; }
  void CaughtPlayer() { caughtPlayer = true; }
  void Chunked();
  void SetFake(bool _isFake) { isFake = _isFake; }
  void Stand();
  void FlashMe();
  void DelayedDestroy();
  void FinishDestroyParticle();
  void DelayedSpawn();
  void DelayedFireGlass();
  void DelayedChunkEnable();
  void TriggerKill();

  void fixedUpdate(float dt) override;
  void onTriggerEnter(eng::Collider& other) override;
  void onCollisionEnter(const eng::Collision& c) override;

  bool IsElite() const;
  bool KindIs(std::string_view name) const { return myType && myType->_path == name; }

  void describe(eng::Describer& d) override;

 private:
  void MoveForward(LevelRunner& lr);
  eng::Animator* anim() const;
  eng::MeshRenderer* body() const;
};

// Empty markers on trigger volumes: a zombie that walks into a ZombieWallKill stops.
class ZombieWall : public eng::ComponentT<ZombieWall> {
 public:
  static constexpr const char* kTypeName = "ZombieWall";
};
class ZombieWallKill : public eng::ComponentT<ZombieWallKill> {
 public:
  static constexpr const char* kTypeName = "ZombieWallKill";
};

}  // namespace sr
