#pragma once
// The giant zombie at the end of a boss street: it walks up the street every frame, throws a
// zombie at the player that must be shot down in the air, takes one point per hit from its bar,
// and on its last point hands over to the slow-motion camera bullet that bursts it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class ParticleSystem;
class Text;
}  // namespace eng

namespace sr {

class AudioSource;
class Treasure;

class Boss : public eng::ComponentT<Boss> {
 public:
  static constexpr const char* kTypeName = "Boss";

  // Local x where the boss slows to a crawl, and where it has reached the vehicle.
  static constexpr float kNearX = -12.954116f;
  static constexpr float kCaughtX = -6.954116f;
  static constexpr float kFarStep = 0.05f, kNearStep = 0.005f;  // per frame

  bool isAmong = false;
  bool isDestroyed = false;
  eng::Ref<eng::ParticleSystem> bulletHit;
  eng::Ref<eng::ParticleSystem> explode;
  int health = 50;
  int healthMax = 30;
  eng::Ref<eng::Object> geom;
  bool caughtPlayer = false;
  bool canMove = false;
  eng::Ref<eng::ParticleSystem> nuke;
  eng::Ref<eng::Object> handZombie;
  eng::Ref<eng::Object> handZombieRef;
  eng::Ref<eng::Object> regularEyes, googlyEyes;
  eng::Ref<eng::Object> bossSpeech;
  eng::Ref<eng::Text> bossTxt;
  int letterCount = 0;
  eng::Ref<eng::Object> variationContainer;
  std::vector<eng::Ref<eng::Object>> bossVariations;
  eng::Ref<Treasure> treasure;
  bool isTossing = false;
  eng::Ref<eng::Animator> amongRef;
  eng::Ref<eng::Object> amongGeom;
  eng::Ref<eng::Object> bossRoot, amongRoot;
  // Sounds of the fight's beats (scene content; any may be missing).
  eng::Ref<AudioSource> sfxStep, sfxThrow, sfxHit, sfxShout, sfxBurst, sfxCheer;

  void InitMe(bool _isFake = true);
  void BeginSequence();
  void HitMe(const eng::vec3& _position, bool _isHead = false, bool _cameraBullet = false);
  void ShowGoogly();
  void FinishTossExplode();
  void ThrowZombie();
  void ReleaseZombie();
  void DelayedNearToggle();
  void FinishTossFail();
  void SleevesOff();
  void AddSpeechLetter();
  void BeginTossing() {}
  void TriggerArrowCam();
  void ExplodeMe();
  void FlashMe();
  void MoveForward();
  void SetVariation(int _id);
  void SetupAmong();
  void MakeBosses();

  void update(float dt) override;
  void describe(eng::Describer& d) override;

 private:
  eng::Animator* anim() const;
  float stepClock_ = 0;  // paces the footfalls
};

}  // namespace sr
