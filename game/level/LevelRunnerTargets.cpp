// Kill bookkeeping, splitting, grenade outcomes and the aim marker.
#include <algorithm>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/core/Progression.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"
#include "game/level/LevelRunner.h"
#include "game/survivors/RunnerHealth.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/survivors/RunningMan.h"

namespace sr {

// Called for each kill. It updates the counts and the level bar, then decides whether the street
// is cleared; if so it shuts down the fighting and starts either the rescue or, without a
// survivor, the finish.
void LevelRunner::TargetDestroyed() {
  Core& core = *gv::core;
  isHitting = false;
  // A grenade can kill more zombies after the street was found cleared; those must not start the
  // ending again.
  if (rescueState == 1) return;
  aliveZombies -= 1;
  if (core.mainUI && core.mainUI->levelBar) {
    SimpleLevelBar& bar = *core.mainUI->levelBar;
    bar.current += 1;
    bar.SetBar();
  }
  if (zombieCar) {
    zombieCar->ZombieKilled();
    return;
  }
  if (!isBoss && pd::saveData().hiddenLevelID >= Progression::kGrenadeFrom && grenadeExplode) grenadeExplode->FillBomb();
  // SendExtras must stay last: it launches attacks, so it may run only when no zombie is left and
  // there is no boss.
  if (aliveZombies > 0 || isBoss || !SendExtras()) return;

  // The street is cleared.
  deathCounter = deathCounterMax;
  if (auto* damageFader = Need(core.damageFader, "core.damageFader")) damageFader->Close();
  if (grenadeExplode) grenadeExplode->EndTutorial();
  // From here Firing() is refused and later kills return at the top.
  rescueState = 1;
  if (auto* bullets = Need(&MainUI::bullets, "core.mainUI.bullets")) bullets->object()->setActive(false);
  if (auto* reloader = Need(&MainUI::reloader, "core.mainUI.reloader")) reloader->Close();
  if (auto* bombButton = Need(core.bombButton, "core.bombButton")) bombButton->setActive(false);
  if (grenadeExplode && grenadeExplode->bomb) grenadeExplode->bomb->setActive(false);
  cancelInvoke("MoveManLeft");
  cancelInvoke("MoveManRight");
  if (gun) gun->Unfire();
  if (target) target->setActive(false);
  if (gun && gun->gunTarget) gun->gunTarget->setActive(false);
  if (RunningMan* rm = runningMan.get()) {
    MoveManLeft();
    rm->RotateHead();
    // The survivor's slide takes one second, so the rescue view begins with the survivor already
    // in place.
    invoke("BeginRescue", 1.5f);
    if (rm->health) rm->health->object()->setActive(false);
  } else {
    invoke("LevelCompleteCameraMove", 1.5f);
    invoke("OffHand", 1.5f);
  }
  // Needed a second time, because MoveManLeft above schedules a return to the right when there is
  // no pet, and that would move the survivor during the rescue.
  cancelInvoke("MoveManRight");
  if (auto* touchDragger = Need(core.touchDragger, "core.touchDragger")) touchDragger->object()->setActive(false);
  isFiring = false;
  if (gun) gun->Unfire();
  if (auto* money = Need(&MainUI::money, "core.mainUI.money")) money->object()->setActive(false);
  if (gun && gun->gunLine) gun->gunLine->setActive(false);
}

// Puts two half-size copies under the same parent as the zombie. They slide to either side and a
// random distance back, each with half the maximum health.
void LevelRunner::SplitZombie(Zombie& _zomb) {
  eng::World& w = world();
  eng::Tweens& tw = eng::tweens(w);
  // Taken from the original's shape before the loop, so both copies get the same size.
  const float half = _zomb.geom->localScale().x * 0.5f;
  for (int k = 1; k <= 2; ++k) {
    eng::Object* o = w.clone(*_zomb.object(), _zomb.object()->parent());
    Zombie* z = o ? o->get<Zombie>() : nullptr;
    if (!z) continue;
    o->setLocalScale(z->savedScale);  // the copy takes no hit pulse with it
    z->SetScaler(half);
    const eng::vec3 p = o->localPosition();
    tw.move(*o, eng::Axis::X, p.x - eng::random().range(0.0f, 3.0f), 0.2f).ease(eng::Ease::OutQuad);
    const float dz = k == 1 ? -1.0f : 1.0f;
    // Kept within the street: from z 3 the copies go to 2 and 3.39, not 4.
    tw.move(*o, eng::Axis::Z, std::clamp(p.z + dz, -3.39f, 3.39f), 0.2f).ease(eng::Ease::OutQuad);
    z->healthMax = z->healthMax / 2;
    z->myType = _zomb.myType;
    z->ResetSplit();
    zombies.emplace_back(z);
    // Both copies must die before the street can count as cleared.
    aliveZombies += 1;
    z->splitCount -= 1;
  }
}

// Kills the zombies that have come past x -29, pays one gold for each and returns how many there
// were. Those farther back are spared.
int LevelRunner::GrenadeExploded() {
  eng::World& w = world();
  SaveData& save = pd::saveData();
  int count = 0;
  // Killing one may add to the list (a split) or end the level; walk a snapshot of its length.
  const size_t n = zombies.size();
  for (size_t i = 0; i < n && i < zombies.size(); ++i) {
    Zombie* z = zombies[i].get();
    // Zombies killed earlier stay in the list until ClearZombies, so empty and already destroyed
    // entries are passed over.
    if (!z || z->isDestroyed || z->object()->localPosition().x <= -29.0f) continue;
    save.gold += 1;
    w.destroy(z->object());
    TargetDestroyed();
    ++count;
  }
  Util::Vibrate(HapticType::HeavyImpact);
  // Done once after the loop, when all the gold has been added.
  if (Core* c = Need(CurrentCore(), "core")) c->UpdateCoins();
  return count;
}

// Like GrenadeExploded, but the blast is centred on one zombie and reaches less than 15 along x to
// either side. A centre at -20 covers -35 to -5, with the ends themselves excluded.
int LevelRunner::GrenadeExplodedZomb(Zombie& _trans) {
  eng::World& w = world();
  SaveData& save = pd::saveData();
  // Read before the loop, which may destroy the centre zombie itself.
  const float c = _trans.object()->localPosition().x;
  spdlog::info("ZOMBIES COUNT: {}", zombies.size());
  int count = 0;
  const size_t n = zombies.size();
  for (size_t i = 0; i < n && i < zombies.size(); ++i) {
    Zombie* z = zombies[i].get();
    // Bomb zombies are left out, so one that is the centre of the blast is neither counted nor
    // paid for here.
    if (!z || (z->myType && z->myType->isBomb) || z->isDestroyed) continue;
    const float x = z->object()->localPosition().x;
    if (!(c - 15 < x && x < c + 15)) continue;
    save.gold += 1;
    w.destroy(z->object());
    TargetDestroyed();
    ++count;
  }
  Util::Vibrate(HapticType::HeavyImpact);
  if (Core* c = Need(CurrentCore(), "core")) c->UpdateCoins();
  return count;
}

void LevelRunner::ThrowGrenade() {
  if (gun) gun->DisableTarget();
  if (grenadeExplode) grenadeExplode->Throw();
  if (auto* bombButton = Need(&Core::bombButton, "core.bombButton")) bombButton->setActive(false);
}

// Switches the markers and the automatic fire together, since fixedUpdate fires only while
// canTarget is set.
void LevelRunner::ToggleTarget(bool _canTarget) {
  canTarget = _canTarget;
  if (target) target->setActive(_canTarget);
  if (gun && gun->gunTarget) gun->gunTarget->setActive(_canTarget);
}

void LevelRunner::ResetTarget() {
  if (auto* touchDragger = Need(&Core::touchDragger, "core.touchDragger")) touchDragger->ResetTarget();
}

// Run each fixed step outside reloading, so the gun follows the marker as it drifts or is dragged.
void LevelRunner::FaceTarget() {
  if (gunRotator && target) gunRotator->lookAt(target->position());
}

// Removes the zombies without counting kills; aliveZombies and the level bar keep their values.
void LevelRunner::ClearZombies() {
  for (auto& z : zombies)
    if (z) world().destroy(z->object());
  zombies.clear();
}

}  // namespace sr
