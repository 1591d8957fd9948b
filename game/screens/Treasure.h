#pragma once
// The chest the boss leaves behind: it lands on the vehicle, and opened through a rewarded
// action it lifts its lid and a survivor pops out to join the safe house's newcomers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class ParticleSystem;
class Text;
}  // namespace eng

namespace sr {

class AudioSource;
class RunningMan;

class Treasure : public eng::ComponentT<Treasure> {
 public:
  static constexpr const char* kTypeName = "Treasure";

  // The lid's open angle and the heights the chest and its survivor settle at.
  static constexpr float kSettledY = -1.076f;
  static constexpr float kRunnerStartY = -2.87f, kRunnerUpY = -0.07f;

  eng::Ref<eng::Object> cashHolder;
  eng::Ref<eng::Text> cashTxt;
  int cashAmt = 100;
  eng::Ref<eng::ParticleSystem> cashExplode;
  eng::Ref<eng::Object> treasureCap;
  eng::Ref<RunningMan> runner;
  // Scene content: the sparkle and the sounds of the chest.
  eng::Ref<eng::ParticleSystem> openBurst;
  eng::Ref<AudioSource> sfxLand, sfxOpen;

  void Open();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
