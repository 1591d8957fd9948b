// The level's run loop: survivor health, automatic fire, reinforcements, extra attacks and the
// catch.
#include <algorithm>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Progression.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"
#include "game/enemies/ZombieTypes.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"
#include "game/screens/Home.h"
#include "game/screens/Retry.h"
#include "game/survivors/RunningMan.h"

namespace sr {

// Steps the danger counter, the firing cooldown and the aim once per fixed step. With no survivor
// and no boss the counter regains 1 a step and a hit costs 2, so below the cap a hit step nets
// minus 1. With a survivor or a boss there is no regain and a hit costs 1.
void LevelRunner::fixedUpdate(float) {
  Core& core = *gv::core;
  // The danger counter and the red edges rest while the level's end is on screen.
  const bool ended = (core.levelComplete && core.levelComplete->object()->activeSelf()) ||
                     (core.retry && core.retry->object()->activeSelf());
  if (!runningMan && !isBoss && !ended) {
    deathCounter += 1;
    if (DamageFader* fader = Need(core.damageFader, "core.damageFader")) fader->SetFade();
  }
  // The cap comes between the regain and the hit cost. At a maximum of 100, a hit step without a
  // survivor goes 100, 101, 100, 98.
  if (deathCounter > deathCounterMax) deathCounter = deathCounterMax;
  if (isHitting) {
    deathCounter -= 1;
    if (!runningMan && !isBoss) deathCounter -= 1;
    if (RunningMan* rm = runningMan.get()) rm->SetHealth();
  }
  // Counts down in fixed steps. Clamping at zero lets the exact comparison below succeed even when
  // a fractional gun rate would step past it.
  fireRate = std::max(fireRate - 1.0f, 0.0f);
  if (isFiring && canTarget && fireRate == 0 && gun) {
    gun->Fire(false);
    // A higher gun rate means a shorter wait. A rate of 3 leaves 4, so the next automatic shot
    // comes four steps later; a rate of 7 or more fires on each step.
    fireRate = 7.0f - gun->fireRate;
  }
  // The rotator holds its heading while the gun reloads, as FaceTarget is skipped until the reload
  // ends.
  if (gun && gun->isReloading)
    gun->Unfire();
  else
    FaceTarget();
}

// Only raises the flag; the shots themselves come from fixedUpdate. Once TargetDestroyed has set
// rescueState, firing can no longer be started.
void LevelRunner::Firing() {
  if (rescueState == 0) isFiring = true;
}

void LevelRunner::StopFiring() {
  isFiring = false;
  if (gun) gun->Unfire();
}

// Fires at once, without consulting isFiring, canTarget or the fireRate countdown.
void LevelRunner::WasTapped() {
  if (gun) gun->Fire(false);
}

// Asked by TargetDestroyed when no zombie is left. False means more are on their way and the
// street stays open; true lets it end. Reinforcement rounds are used up first, then at most one
// extra attack is sent.
bool LevelRunner::SendExtras() {
  SaveData& save = pd::saveData();
  if (sendMoreCounter > 0) {
    if (save.hiddenLevelID == Progression::kFirstLevel)
      invoke("SendMoreMain", 1.0f);
    else
      SendMoreMain();
    return false;
  }
  if (!Kind().canBeExtra) return true;
  // After a retry the extra attack is skipped and marked as sent.
  if (gv::didRetry) {
    hasSentExtras = true;
    return true;
  }
  if (hasSentExtras) return true;
  // Set before the attack starts, so when its zombies are dead the next call returns true above
  // instead of sending it again.
  hasSentExtras = true;
  bool result = false;
  switch (ExtraKind()) {
    case 0: result = true; break;
    case 1: SendWave(); break;
    case 2: SendVehicleZombies(); break;
    case 3: SendWindowZombies(); break;
    case 4: SendHangingZombies(); break;
    default: break;
  }
  // With extra at -1 the saved position moves on by one and wraps from 4 back to 0. This happens
  // after ExtraKind() has been read for the present attack.
  if (lvlDetails->extra == -1) {
    save.extrasLoc += 1;
    if (save.extrasLoc > 4) save.extrasLoc = 0;
    pd::save();
  }
  return result;
}

// Uses up one reinforcement round and spaces its zombies 0.3 seconds apart. A count of -1 stands
// for 8, the last of which arrives after 2.1 seconds; zero sends nobody.
void LevelRunner::SendMoreMain() {
  sendMoreCounter -= 1;
  world().system<eng::RenderSettings>().shadowDistance = 78;
  int n = lvlDetails->sendMoreCount;
  if (n == -1) n = 8;
  if (n <= 0) return;
  for (int k = 0; k < n; ++k) {
    // Counted when scheduled, not when spawned. Otherwise killing the first arrival could bring
    // the count to zero and end the street while others are still due.
    aliveZombies += 1;
    invoke("SendMoreZombie", 0.3f * static_cast<float>(k));
  }
}

// Returns null when the template cannot be made or carries no Zombie. Callers place the zombie,
// call InitMe and add it to the zombies list themselves.
Zombie* LevelRunner::SpawnZombie(const ZombieType& kind) {
  eng::Object* o = world().instantiate(kind.TemplateName(), zombieHolder.get());
  if (!o) return nullptr;
  o->setActive(true);
  return o->get<Zombie>();
}

void LevelRunner::SendMoreZombie() {
  float x = eng::random().range(-60.0f, -20.0f);
  if (pd::saveData().hiddenLevelID == Progression::kFirstLevel) x = eng::random().range(-20.0f, -10.0f);
  float z = -13;
  eng::vec3 rot(0, 0, 0);
  // The flag flips on each call, so successive reinforcements come from opposite sides of the
  // street, z -13 and z 13.
  if (altSide3 == 1) {
    z = 13;
    rot = {0, 120, 0};
    altSide3 = 0;
  } else {
    altSide3 = 1;
  }
  Zombie* zomb = SpawnZombie(Kind());
  if (!zomb) return;
  eng::Object* o = zomb->object();
  o->setLocalEulerAngles(rot);
  o->setLocalPosition({x, -5.51f, z});
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*o);
  // The zombie swings in from the side to a random depth within 3.5 of the middle, turning to face
  // along the street in the same two seconds.
  tw.move(*o, eng::vec3(x, -5.5f, eng::random().range(-3.5f, 3.5f)), 2.0f).ease(eng::Ease::OutBack);
  tw.rotate(*o, eng::vec3(0, 90, 0), 2.0f).ease(eng::Ease::OutQuad);
  zombies.emplace_back(zomb);
  zomb->InitMe(Kind());
  zomb->waveMode = true;
  zomb->ActivateRunningForwardMore();
}

// Shows the next line and wraps at the end: three strings give 0, 1, 2, 0. The clamp keeps a
// position left over from a longer list inside the present one.
void LevelRunner::AdvanceSpeech() {
  if (incomingStrings.empty()) return;
  incomingStringLoc = std::clamp(incomingStringLoc, 0, static_cast<int>(incomingStrings.size()) - 1);
  MainSpeech(incomingStrings[static_cast<size_t>(incomingStringLoc)]);
  incomingStringLoc += 1;
  if (incomingStringLoc >= static_cast<int>(incomingStrings.size())) incomingStringLoc = 0;
}

// Eight zombies are counted up front and arrive between 1.0 and 3.1 seconds from now, with a line
// of speech at the start.
void LevelRunner::SendWave() {
  world().system<eng::RenderSettings>().shadowDistance = 78;
  for (int k = 0; k < 8; ++k) {
    aliveZombies += 1;
    invoke("SendWaveZombie", 1.0f + 0.3f * static_cast<float>(k));
  }
  AdvanceSpeech();
}

void LevelRunner::SendWaveZombie() {
  // The wait before the zombie starts running. Ghouls and basic zombies draw their own ranges
  // below, and ghouls also get a random x instead of the fixed one.
  float d = eng::random().range(2.0f, 4.0f);
  float x = 5.28f;
  if (Kind()._path == "ghoul") {
    x = eng::random().range(-50.0f, 0.0f);
    d = eng::random().range(0.5f, 2.0f);
  }
  if (Kind()._path == "basic") d = eng::random().range(1.5f, 3.0f);
  const float z = altSide == 1 ? 4.1f : -4.77f;
  altSide = altSide != 1 ? 1 : 0;
  Zombie* zomb = SpawnZombie(Kind());
  if (!zomb) return;
  eng::Object* o = zomb->object();
  o->setLocalEulerAngles({0, 90, 0});
  o->setLocalPosition({x, -5.51f, z});
  if (auto* cs = o->get<ChunkSticker>()) cs->setEnabled(true);
  zombies.emplace_back(zomb);
  zomb->InitMe(Kind());
  // The same delay goes to wave mode and to the timer, so both work from one waiting time.
  zomb->SetWaveMode(d);
  zomb->invoke("ActivateRunningForward", d);
}

void LevelRunner::SendVehicleZombies() {
  eng::Object* o = world().instantiate("ZombieCar", object());
  if (!o) return;
  o->setLocalPosition({-80.16f, -4.38f, 0.2f});
  o->setActive(true);
  // While this is set, TargetDestroyed hands each kill to the car and returns before its own check
  // for a cleared street.
  zombieCar = o->get<ZombieCar>();
  if (zombieCar) zombieCar->InitMe();
}

void LevelRunner::SendWindowZombies() {
  world().system<eng::RenderSettings>().shadowDistance = 78;
  // Written into lvlDetails itself, so the kind stays changed after this attack until something
  // sets it again.
  lvlDetails->_zomb = &ZombieTypes::zombies[3];
  for (int k = 0; k < 10; ++k) {
    aliveZombies += 1;
    invoke("SendWindowZombie", 1.0f + 0.2f * static_cast<float>(k));
  }
  AdvanceSpeech();
}

// Starts above street level at one side, alternating by altSide2, and drops to a random depth near
// the middle in 0.3 seconds.
void LevelRunner::SendWindowZombie() {
  const float x = eng::random().range(-75.0f, -10.0f);
  eng::vec3 rot(0, 180, 0);
  float z = 14.64f;
  if (altSide2 == 1) {
    rot = {0, 0, 0};
    z = -14.64f;
    altSide2 = 0;
  } else {
    altSide2 = 1;
  }
  Zombie* zomb = SpawnZombie(Kind());
  if (!zomb) return;
  eng::Object* o = zomb->object();
  o->setLocalEulerAngles(rot);
  o->setLocalPosition({x, -2.74f, z});
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*o);
  tw.move(*o, eng::vec3(x, -5.5f, eng::random().range(-3.0f, 3.0f)), 0.3f).ease(eng::Ease::OutQuad);
  zombies.emplace_back(zomb);
  zomb->InitMe(Kind());
  zomb->SetWindowMode();
}

void LevelRunner::SendHangingZombies() {
  // All twelve are counted before the first group exists, so the street cannot clear between
  // groups. The groups come at 0, then 2 to 3, then 4 to 6 seconds.
  aliveZombies += 12;
  float at = 0;
  for (int k = 0; k < 3; ++k) {
    invoke("SendHanger", at);
    at += eng::random().range(2.0f, 3.0f);
  }
}

void LevelRunner::SendHanger() {
  eng::Object* o = world().instantiate("ZombieHangers", object());
  if (!o) return;
  o->setActive(true);
  if (auto* h = o->get<ZombieHangers>()) {
    h->InitMe();
    hangers.emplace_back(h);
  }
}

void LevelRunner::SendExploder() {
  const ZombieType& kind = ZombieTypes::zombies[9];
  eng::Object* o = world().instantiate("Zombie_exploder", zombieHolder.get());
  if (!o) return;
  o->setActive(true);
  o->setLocalPosition({-60, -5.51f, eng::random().range(-3.2f, 3.2f)});
  Zombie* zomb = o->get<Zombie>();
  if (!zomb) return;
  zomb->InitMe(kind);
  zombies.emplace_back(zomb);
}

void LevelRunner::MainSpeech(const std::string& _txt) {
  if (!mainCharSpeech) return;
  eng::Object* b = mainCharSpeech.get();
  b->setActive(true);
  if (mainCharSpeechTxt) mainCharSpeechTxt->text = _txt;
  eng::Tweens& tw = eng::tweens(world());
  // Drops the delayed shrink of an earlier line, which would otherwise close the new bubble too
  // soon.
  tw.cancel(*b);
  b->setLocalScale(0.0f);
  tw.scale(*b, 0.3829646f, 0.3f).ease(eng::Ease::OutBack);
  // Waits until 2.0 seconds and is done at 2.3. The bubble stays active at zero scale.
  tw.scale(*b, 0.0f, 0.3f).ease(eng::Ease::InBack).delay(2.0f);
}

void LevelRunner::CatchPlayer() {
  // Several zombies may reach the survivor; only the first catch starts the ending.
  if (caughtPlayer) return;
  caughtPlayer = true;
  // A pending sidestep would otherwise slide the dying survivor across the street.
  cancelInvoke("MoveManLeft");
  cancelInvoke("MoveManRight");
  if (RunningMan* rm = runningMan.get()) {
    eng::tweens(world()).cancel(*rm->object());
    rm->Die();
  }
  for (auto& z : zombies) {
    if (!z) continue;
    if (auto* cs = z->object()->get<ChunkSticker>()) cs->setEnabled(true);
    z->CaughtPlayer();
  }
  if (zombieCar) zombieCar->CaughtPlayer();
  invoke("DelayedEnd", 1.5f);
}

void LevelRunner::DelayedEnd() {
  ClearZombies();
  if (runningMan) world().destroy(runningMan->object());
  if (auto* retry = Need(&Core::retry, "core.retry")) retry->Open();
}

void LevelRunner::ShowSupriseTxt() {
  if (RunningMan* rm = runningMan.get()) rm->OMG();
}

void LevelRunner::MoveTarget() {
  if (!target) return;
  const eng::vec3 p = target->localPosition();
  eng::tweens(world())
      .move(*target,
            eng::vec3(p.x, static_cast<float>(eng::random().range(-4, -1)), eng::random().range(-2.44f, 2.44f)),
            1.0f)
      .ease(eng::Ease::InOutQuad);
  invoke("MoveTarget", 1.01f);
}

}  // namespace sr
