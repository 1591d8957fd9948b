#pragma once
// The level's grenade: charged by kills, thrown down the street, a blast that clears the zombies
// near the vehicle; the walking bomb's own blast; and the debris of both.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class ParticleSystem;
}  // namespace eng

namespace sr {

class GrenadePiece;
class Zombie;

// Debris count of a blast from the number of zombies it killed.
int GrenadeDebris(int killed);
int ExploderDebris(int killed);

class Grenade : public eng::ComponentT<Grenade> {
 public:
  static constexpr const char* kTypeName = "Grenade";

  std::vector<eng::Ref<GrenadePiece>> pieces;
  eng::Ref<eng::ParticleSystem> particles;
  eng::Ref<eng::ParticleSystem> sparkles;
  eng::Ref<eng::Object> groundMarker;
  eng::Ref<eng::Object> bomb;
  eng::Ref<eng::Object> bombBkgd, bombTxt;
  eng::Ref<eng::Image> bombFill;
  eng::Ref<eng::Image> bombTutorial;
  int bombCounter = 0;
  int bombMax = 7;
  bool bombUsed = false;

  void ResetBomb();
  void FillBomb();
  void MaxBomb();
  void ShowBomb();
  void ShowTutorial();
  void EndTutorial();
  void Throw();
  void Explode();
  void Pulse();
  void PulseArrow();
  void KillPulse();
  bool TutorialShowing() const;

  void describe(eng::Describer& d) override;
};

class GrenadeExploder : public eng::ComponentT<GrenadeExploder> {
 public:
  static constexpr const char* kTypeName = "GrenadeExploder";

  std::vector<eng::Ref<GrenadePiece>> pieces;
  eng::Ref<eng::ParticleSystem> particles;
  eng::Ref<eng::Object> groundMarker;
  eng::Ref<Zombie> zomb;
  eng::Ref<eng::Object> bomb;

  void Explode();
  void describe(eng::Describer& d) override;
};

class GrenadePiece : public eng::ComponentT<GrenadePiece> {
 public:
  static constexpr const char* kTypeName = "GrenadePiece";
  void FadeOut();
  void DestroyMe();
  void describe(eng::Describer& d) override {
    d.op("FadeOut", &GrenadePiece::FadeOut);
    d.op("DestroyMe", &GrenadePiece::DestroyMe);
  }
};

}  // namespace sr
