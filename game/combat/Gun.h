/*
 * Splits one shot among several components. Gun holds the chosen gun's numbers and poses and hands
 * effects on the model to the active GunBase, while a Bullet is the projectile cloned for a shot.
 * BulletMeter draws the magazine with one BulletMeterBullet per icon, or a gauge for the laser,
 * and Reloader runs the pause between magazines. Links to scene objects are eng::Ref handles that
 * may be empty, so the code tests them before use.
 */
#pragma once
// The player's gun in a street level, its models, its projectile and the magazine display.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace eng {
class Image;
class Text;
class ParticleSystem;
}  // namespace eng

namespace sr {

class Bullet;
class GunBase;
class GunContainer;

class Gun : public eng::ComponentT<Gun> {
 public:
  static constexpr const char* kTypeName = "Gun";

  eng::Ref<Bullet> bulletRef;
  eng::Ref<eng::Object> gunLine;
  eng::Ref<eng::Object> gunTarget;
  eng::Ref<eng::Object> lineLooker;
  // Resting poses, written by SetGunType and put back by ToggleNearGun(false).
  eng::vec3 defaultGunLinePos{0}, defaultGunLineRot{0}, defaultGunContainerPos{0},
      defaultGunContainerRot{0};
  eng::Ref<eng::Object> blockSymbol;
  eng::Ref<GunContainer> gunContainer;
  eng::Ref<GunBase> activeGun;
  eng::Ref<eng::Object> leftSleeve, rightSleeve, handLeft, handRight;
  // Fire stores the clone of a camera shot here; ordinary clones aren't kept.
  eng::Ref<Bullet> camBullet;
  float fireRate = 0;
  int power = 1;
  bool isReloading = false;

  void SetGunType();
  void Fire(bool _fromCamera = false);
  void FireCamera() { Fire(true); }
  void Unfire();
  void Reload(bool _on);
  void LineFace(const eng::vec3& _point);
  void DisableTarget();
  void DisableTargetFull();
  void ReenableTarget();
  void DelayedReenableLine();
  void ToggleBlocker(bool _on);
  void ToggleHands(bool _on);
  void ToggleSleeves(bool _on);
  void ToggleNearGun(bool _on);
  void FlashMe();

  void describe(eng::Describer& d) override;
};

class GunBase : public eng::ComponentT<GunBase> {
 public:
  static constexpr const char* kTypeName = "GunBase";

  eng::Ref<eng::ParticleSystem> particle;
  int id = 0;
  eng::MaterialPtr savedMaterial;
  std::vector<eng::MaterialPtr> childMaterials;
  // Set once the materials are saved, so that a later ToggleBlack doesn't take the black for the
  // originals.
  bool hasSetBase = false;
  eng::Ref<eng::Object> animObj0;
  eng::Ref<eng::Object> laser;
  bool isLaser = false;

  void FireMe();
  void UnfireMe();
  void PlayGunAnim();
  void ToggleBlack(bool _on);
  void SetInitialSavedMaterials();

  void describe(eng::Describer& d) override;
};

class Bullet : public eng::ComponentT<Bullet> {
 public:
  static constexpr const char* kTypeName = "Bullet";

  bool wasUsed = false;
  // Fire sets this on the clone that carries the camera.
  bool cameraBullet = false;

  void Used();
  void HitBoss();
  void BeginDelayedDestroy() { invoke("DelayedDestroy", 0.1f); }
  void DelayedDestroy();
  void onCollisionEnter(const eng::Collision& c) override;

  void describe(eng::Describer& d) override {
    d.field("wasUsed", wasUsed);
    d.field("cameraBullet", cameraBullet);
    d.op("DelayedDestroy", &Bullet::DelayedDestroy);
  }
};

class BulletMeterBullet;

class BulletMeter : public eng::ComponentT<BulletMeter> {
 public:
  static constexpr const char* kTypeName = "BulletMeter";

  std::vector<eng::Ref<BulletMeterBullet>> bullets;
  eng::Ref<eng::Object> bulletRef;
  eng::Ref<eng::Object> laserMeter;
  eng::Ref<eng::Image> laserMeterFill;

  void MakeBullets(int _amt, bool _isLaser = false);
  void ClearBullets();
  void SetCount(int _amt);
  void BeginReload();
  void EndReload();
  void CancelReload();
  void fixedUpdate(float dt) override;

  void describe(eng::Describer& d) override;
};

class BulletMeterBullet : public eng::ComponentT<BulletMeterBullet> {
 public:
  static constexpr const char* kTypeName = "BulletMeterBullet";

  // One object per ammo style, indexed by bulletType. The chosen one needs a second child, or
  // loaded and spent look the same.
  std::vector<eng::Ref<eng::Object>> bullets;
  int bulletType = 0;

  void SetType(int _id);
  void SetActive(bool _on);
  // Reads the state back from the scene object, so there is no separate flag to keep in step with
  // SetActive.
  bool Loaded() const;

  void describe(eng::Describer& d) override {
    d.field("bullets", bullets);
    d.field("bulletType", bulletType);
  }
};

class Reloader : public eng::ComponentT<Reloader> {
 public:
  static constexpr const char* kTypeName = "Reloader";

  eng::Ref<eng::Image> bkgd;
  eng::Ref<eng::Image> fill;
  // Share of the reload done, from 0 to 1; reaching 1 finishes it.
  float currentFill = 0;
  // Added per fixed step, not per second, so a different physics step changes how long a reload
  // takes.
  float reloadSpd = 0.025f;
  eng::Ref<eng::Text> reloadingTxt;

  void Open();
  void Close();
  void FinishReload();
  void CancelReload();
  void UpdateReload();
  void TapFill() {}
  void Pulse() {}
  void KillPulse() {}
  void fixedUpdate(float dt) override;

  void describe(eng::Describer& d) override;
};

}  // namespace sr
