#include "game/survivors/RunningMan.h"

#include "engine/anim/Animation.h"
#include "engine/tween/Tweens.h"
#include "game/core/Core.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"

namespace sr {

void RunningMan::PlayState(std::string_view state) {
  if (auto* a = object()->get<eng::Animator>()) a->play(state);
}

void RunningMan::SetRunning(bool, bool) {
  object()->setLocalScale(defaultScale);
  PlayState("Run");
}

void RunningMan::SetSitting() {
  object()->setLocalScale(defaultSittingScale);
  PlayState("Sit");
}

void RunningMan::Sit() { PlayState("Sit"); }

void RunningMan::StandUp() { PlayState("Run"); }

void RunningMan::RotateHead() {}

void RunningMan::FinishRotateHead() {}

void RunningMan::MovePetLocation(int _dir, float _spd) {
  if (!pet) return;
  eng::tweens(world()).move(*pet, eng::Axis::Z, _dir == 1 ? 1.2f : -1.2f, _spd);
}

void RunningMan::OMG() { didOMG = true; }

void RunningMan::SetHealth() {
  LevelRunner* lr = gv::core ? gv::core->levelRunner.get() : nullptr;
  if (!lr || lr->deathCounterMax <= 0) return;
  healthShown = static_cast<float>(lr->deathCounter) / static_cast<float>(lr->deathCounterMax);
  if (healthBar) healthBar->setActive(true);
}

void RunningMan::Die() {
  if (isDead) return;
  isDead = true;
  PlayState("Die");
}

void RunningMan::Fall() { PlayState("Fall"); }

}  // namespace sr
