/*
 * Shows a hint by slowing the world's time scale and pulsing the hint object; CloseTutorial
 * restores normal time and stops the pulse. Pulse re-arms itself, so stopping it means cancelling
 * the timed call as well as the tween.
 */
#include "game/services/TutorialManager.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace sr {

void TutorialManager::ShowTutorial(const std::string& _type) {
  object()->setActive(true);
  activeTutorial = _type;
  if (TutorialStart) TutorialStart->setActive(false);
  eng::Object* hint = _type == "start" ? TutorialStart.get() : _type == "bomb" ? TutorialBomb.get() : nullptr;
  // With an unknown type the manager is active and the type stored, but time keeps its speed.
  if (!hint) return;
  world().setTimeScale(kSlowMotion);
  hint->setActive(true);
  pulseObj = hint;
  Pulse();
}

void TutorialManager::CloseTutorial() {
  world().setTimeScale(1.0f);
  KillPulse();
  object()->setActive(false);
}

void TutorialManager::Pulse() {
  // Drops a call still pending, so a direct call does not start a second chain.
  cancelInvoke("Pulse");
  if (pulseObj) {
    auto& tw = eng::tweens(world());
    tw.cancel(*pulseObj);
    pulseObj->setLocalScale(0.9f);
    tw.scale(*pulseObj, 1.0f, 0.02f).pingPong(2);
  }
  invoke("Pulse", 0.3f);
}

void TutorialManager::KillPulse() {
  if (!pulseObj) return;
  cancelInvoke("Pulse");
  eng::tweens(world()).cancel(*pulseObj);
  pulseObj->setLocalScale(0.9f);
}

}  // namespace sr
