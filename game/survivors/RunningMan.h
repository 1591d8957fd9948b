#pragma once
// A person of the game as the street level sees it: the survivor running beside the vehicle,
// its seated copy, the home-screen candidates and the boss-fight spectators. The level drives it
// through these operations; the person's looks, speech and animation states are its own.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class RunningMan : public eng::ComponentT<RunningMan> {
 public:
  static constexpr const char* kTypeName = "RunningMan";

  bool isDead = false;
  bool didOMG = false;
  eng::Ref<eng::Object> pet;
  float defaultScale = 5.0f;
  float defaultSittingScale = 2.5f;
  std::string speech;
  std::string savedPath;
  eng::Ref<eng::Object> healthBar;
  // Share of the level's danger counter left, as the health bar shows it.
  float healthShown = 1.0f;

  void SetRunning(bool _wasChoice = false, bool _skipBubble = false);
  void SetSitting();
  void Sit();
  void StandUp();
  void RotateHead();
  void FinishRotateHead();
  void MovePetLocation(int _dir, float _spd);
  void ForcePosition(const eng::vec3& _vect) { object()->setLocalPosition(_vect); }
  void RandomColors() {}
  void PlayState(std::string_view state);
  void OMG();
  void SetHealth();
  void Die();
  void Fall();

  void describe(eng::Describer& d) override {
    d.field("isDead", isDead);
    d.field("didOMG", didOMG);
    d.field("pet", pet);
    d.field("defaultScale", defaultScale);
    d.field("defaultSittingScale", defaultSittingScale);
    d.field("speech", speech);
    d.field("savedPath", savedPath);
    d.field("healthShown", healthShown);
  }

};

}  // namespace sr
