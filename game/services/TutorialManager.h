#pragma once
// First-time hints: the game slows to a fifth and a hint pulses until the player acts ("start"
// on the very first level until the first shot).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class TutorialManager : public eng::ComponentT<TutorialManager> {
 public:
  static constexpr const char* kTypeName = "TutorialManager";
  static constexpr float kSlowMotion = 0.2f;

  eng::Ref<eng::Object> TutorialStart;
  eng::Ref<eng::Object> TutorialBomb;
  std::string activeTutorial;
  eng::Ref<eng::Object> pulseObj;

  void ShowTutorial(const std::string& _type);
  void CloseTutorial();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override {
    d.field("TutorialStart", TutorialStart);
    d.field("TutorialBomb", TutorialBomb);
    d.field("activeTutorial", activeTutorial);
    d.field("pulseObj", pulseObj);
    d.op("CloseTutorial", &TutorialManager::CloseTutorial);
    d.op("Pulse", &TutorialManager::Pulse);
    d.op("KillPulse", &TutorialManager::KillPulse);
  }
};

}  // namespace sr
