#pragma once
// The running street level: its tuning, its zombies, the survivor beside the vehicle, the gun
// and the grenade, and every step from the first zombie to the cleared street. One instance per
// level template instance; everything here is fresh for each level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/core/Markers.h"
#include "game/level/LevelDetail.h"

namespace eng {
class ParticleSystem;
class Text;
}  // namespace eng

namespace sr {

class Boss;
class Core;
class Gun;
class GunShopGame;
class Grenade;
class RunningMan;
class Treasure;
class SimpleLevelBar;
class Vehicle;
class Zombie;
class ZombieCar;
class ZombieHangers;

class LevelRunner : public eng::ComponentT<LevelRunner> {
 public:
  static constexpr const char* kTypeName = "LevelRunner";

  // --- scene references and state, in the order the level shares them ---
  eng::Ref<eng::Object> target;
  eng::Ref<Vehicle> tractor;
  eng::Ref<RunningMan> runningMan;
  eng::Ref<RunningMan> sittingMan;
  eng::Ref<eng::Object> mainChar0;
  eng::Ref<eng::Object> runningManRef, sittingManRef;
  eng::Ref<eng::Object> standingMan;
  eng::Ref<RunningMan> choiceMan0, choiceMan1;
  eng::Ref<eng::Object> mainCharSpeech;
  eng::Ref<eng::Text> mainCharSpeechTxt;
  std::vector<std::string> incomingStrings;
  int32_t incomingStringLoc = 0;
  eng::Ref<Gun> gun;
  eng::Ref<eng::Object> gunRotator;
  eng::Ref<ZombieCar> zombieCar;
  eng::MaterialPtr bloodMaterial;
  eng::Ref<eng::Object> hand;
  std::vector<eng::Ref<Zombie>> zombies;
  std::vector<eng::vec3> zombiePositions, zombieRotations;
  std::vector<eng::MaterialPtr> zombieColors;
  eng::Ref<eng::Object> zombieHolder;
  eng::Ref<Boss> zombieBoss;
  eng::Ref<Treasure> treasure;
  std::vector<eng::Ref<RunningMan>> crowd;
  eng::Ref<eng::ParticleSystem> explodeCar;
  eng::Ref<eng::Object> textCenter;
  bool isFiring = false;
  bool canTarget = true;
  bool disableTargetDestroyed = false;
  bool hasSentExtras = false;
  bool caughtPlayer = false;
  int32_t aliveZombies = 0;
  eng::Ref<Grenade> grenadeExplode;
  int32_t rescueState = 0;
  bool isBoss = false;
  int32_t sendMoreCounter = 0;
  bool isHitting = false;
  int32_t deathCounter = 0;
  // The danger counter starts full and drains while zombies stand at the vehicle.
  static constexpr int32_t kDeathCounterMax = 1000;
  int32_t deathCounterMax = kDeathCounterMax;
  std::vector<eng::Ref<ZombieHangers>> hangers;
  bool hasShownBomb = false;
  std::shared_ptr<LevelDetail> lvlDetails;
  float fireRate = 0;
  int32_t altSide3 = 0, altSide = 0, altSide2 = 0;
  // The building of a street-end stop (gun shop, storage or safe house) while it is here.
  eng::Ref<GunShopGame> gunShop;

  // --- setup ---
  void InitMe(bool _isBoss);
  void ClearLevel();
  void BuildZombies(bool _isFake = false, bool _isBoss = false, bool _isElite = false);
  void MakeChoiceRunners(const std::string& _choicePath0, const std::string& _choicePath1);
  void MakeCrowd();
  void ToggleCrowd(bool _on);
  void RemakeWorld();
  eng::MaterialPtr GetZombieColor();
  void AdjustZombies();

  // --- run loop ---
  void fixedUpdate(float dt) override;
  void Firing();
  void StopFiring();
  void WasTapped();
  void Down() { WasTapped(); }
  bool SendExtras();
  void SendMoreMain();
  void SendMoreZombie();
  void SendWave();
  void SendWaveZombie();
  void SendVehicleZombies();
  void SendWindowZombies();
  void SendWindowZombie();
  void SendHangingZombies();
  void SendHanger();
  void SendExploder();
  void MainSpeech(const std::string& _txt);
  void CatchPlayer();
  void DelayedEnd();
  void ShowSupriseTxt();
  void MoveTarget();
  void HitPlayer() {}

  // --- kills and targets ---
  void TargetDestroyed();
  void SplitZombie(Zombie& _zomb);
  int GrenadeExploded();
  int GrenadeExplodedZomb(Zombie& _trans);
  void ThrowGrenade();
  void ToggleTarget(bool _canTarget);
  void ResetTarget();
  void FaceTarget();
  void ClearZombies();
  void EnableTargetDestroyed() { disableTargetDestroyed = false; }

  // --- the survivor beside the vehicle and the way out of a level ---
  void MoveManLeft();
  void MoveManRight();
  void SnapLeft();
  void BeginRescue();
  void JumpMan();
  // The boss's final shot: the camera bullet strikes when it has not met the boss by itself.
  void DelayedBossDestroy();
  void LevelCompleteCameraMove();
  void OffHand();
  void FailCatch();
  void DelayedEndCatch();
  void EndGrabYesReward();
  void EndGrabNoReward();
  void Pulse();
  void KillPulse();
  void ExplodeCar();

  // --- the boss street: the fight, the chest that follows it ---
  void BossIntro();
  void BossFight();
  void BossDestroyed();
  void PopTreasure();
  void ShakeTreasure();
  void EndTreasure();
  void EndTreasureNo();
  // --- the street-end stops (gun shop, storage, safe house) ---
  void EnterGunShop();
  void GunShopCameraMove();
  void EndGunShop();

  // The street's kind of zombie for this level.
  const ZombieType& Kind() const { return *lvlDetails->_zomb; }

  void describe(eng::Describer& d) override;

 private:
  // The phases of InitMe, in order.
  void TakeTuning(bool _isBoss, SimpleLevelBar* bar);
  void LoadSurvivor(Core& core);
  void ResetStreet(Core& core);
  void SeatSurvivor();
  void FillStreet(Core& core);
  void ArmPlayer(Core& core);
  void StartSideAttacks(Core& core);
  void FillLevelBar(SimpleLevelBar& bar);

  Zombie* SpawnZombie(const ZombieType& kind);
  int ExtraKind() const;
  void AdvanceSpeech();
  // The vehicle explodes once per level, whichever of its callers comes first.
  bool carExploded_ = false;
};

}  // namespace sr
