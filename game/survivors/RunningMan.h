#pragma once
// Every person of the game: the survivor in the street and its seated copy, the home screen's
// candidates, boss spectators, the person in a chest and the safe-house residents. It owns the
// looks, animation states, bubble, health bar and salary label; the level and the screens
// decide what it does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/safehouse/JobsList.h"

namespace sr {

class HeadDynamic;
class RunnerHealth;

class RunningMan : public eng::ComponentT<RunningMan> {
 public:
  static constexpr const char* kTypeName = "RunningMan";

  eng::Ref<HeadDynamic> head;
  bool isDead = false;
  eng::Ref<eng::ParticleSystem> blood;
  bool didOMG = false;
  bool isDog = false;
  bool isBaby = false;
  eng::Ref<eng::Object> pet;
  eng::Ref<eng::Object> baby;
  eng::Ref<HeadDynamic> babyHead;
  int32_t defaultHead = 0;
  int32_t defaultHair = -1;
  int32_t defaultHeadSitting = 0;
  float defaultScale = 5;
  float defaultSittingScale = 2.5f;
  bool randomizeClothes = false;
  int32_t randomDress = -1;
  int32_t randomShirt = -1;
  int32_t randomPants = -1;
  int32_t randomHat = -1;
  eng::Ref<eng::Object> speechBubble;
  std::string speech;
  eng::Ref<eng::Text> speechTxt;
  std::shared_ptr<const eng::AnimController> petForceSit;
  std::vector<eng::MaterialPtr> randomClothesColors;
  eng::Ref<eng::Object> dress;
  eng::Ref<eng::Object> hat;
  eng::Ref<eng::Object> shirt;
  eng::Ref<eng::Object> pants;
  eng::Ref<eng::Object> SalaryHolder;
  eng::Ref<eng::Text> salaryTxt;
  // A resident's job; its salary floats up on every salary tick.
  JobDetail jobDetail;
  eng::Ref<RunnerHealth> health;
  std::string savedPath;

  void start() override;

  void SetRunning(bool _wasChoice = false, bool _skipBubble = false);
  void SetSitting();
  void SetCharacterDetail(int _head, int _hair = -1, int _id = -1, bool _isHouse = false);
  void RandomizeClothes(int _id, bool _house);
  void RandomColors();
  void ForcePosition(const eng::vec3& _vect);
  void MovePetLocation(int _dir, float _spd);
  void ShowBubble();
  void OMG();
  void EndOMG();
  void RotateHead();
  void RotateHeadLookBack();
  void FinishRotateHead();
  void SetHealth();
  void Die();
  void Fall();
  void Sit();
  void StandUp();
  void MoveToCheer(const eng::vec3& _pos, const eng::vec3& _rot, int _typ);
  void Cheer();
  void Cheer1();
  void SetChestMode();
  void SetSafeHouseJobs(int _id);
  void WalkInSafeHouse();
  void EndWalkIn();
  void WalkOutSafeHouse(bool _isHappy);
  void ContinueWalkOut();
  void FinishDestroy();
  void Walk();
  void Stand();
  void DoJob(int _id);
  void WalkRandom();
  void FireSalary();

  // The person's own animation controller.
  eng::Animator* anim() const;
  // Plays a state on the person's controller (when it has one).
  void Play(const char* state);

  void describe(eng::Describer& d) override;

 private:
  void SetRunningOp() { SetRunning(false, false); }
  void PetStep(const char* state);
  // Colour i of the palette, or null when i is not an index of it.
  eng::MaterialPtr PaletteColor(int i) const;
};

}  // namespace sr
