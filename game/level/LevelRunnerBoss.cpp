// The boss fight on the level just completed: the boss and its fake zombies, the spectators,
// the fight itself and the booking when the boss is down.
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/enemies/Boss.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/Home.h"
#include "game/services/GA.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {

// Where the three spectators cheer once the boss is down (two more places for a bigger crowd).
struct CheerSpot {
  vec3 position, rotation;
};
constexpr CheerSpot kCheerSpots[5] = {
    {{-8.27f, -5.55f, -3.44f}, {3.482f, -60.275f, 1.968f}},
    {{-6.49f, -5.53f, -2.98f}, {2.716f, -42.513f, 2.936f}},
    {{-7.4f, -5.54f, 2.37f}, {2.579f, -139.654f, -3.057f}},
    {{-6.86f, -5.67f, 1.76f}, {3.145f, 232.037f, -2.471f}},
    {{-9.42f, -5.85f, 3.0f}, {2.459f, 218.129f, -3.155f}},
};

}  // namespace

void LevelRunner::BossIntro() {
  // One boss a level, whoever asks twice.
  if (zombieBoss) return;
  Core& core = *gv::core;
  eng::Object* o = core.Instant("ZombieBoss", object(), vec3(-45.5f, -5.62f, 0), vec3(6), vec3(0, 90, 0));
  zombieBoss = o ? o->get<Boss>() : nullptr;
  Boss* boss = Need(zombieBoss, "levelRunner.zombieBoss (the \"ZombieBoss\" template)");
  if (boss) treasure = boss->treasure;
  isBoss = true;
  if (Home* h = Need(core.home, "core.home")) {
    h->savedMoneyAmount = 0;
    h->object()->setActive(false);
  }
  if (mainChar0) mainChar0->setActive(true);
  if (gun) gun->ToggleHands(true);
  if (boss) boss->InitMe(true);
  if (Runner_SceneManager* sm = Need(core.sceneManager, "core.sceneManager")) sm->CancelTransitions();
  BuildZombies(true, true, false);
}

void LevelRunner::BossFight() {
  RemakeWorld();
  if (Boss* boss = Need(zombieBoss, "levelRunner.zombieBoss")) boss->invoke("BeginSequence", 1.5f);
  MakeCrowd();
  if (RunningMan* second = crowd.size() > 1 ? crowd[1].get() : nullptr) second->invoke("ShowBubble", 0.5f);
}

void LevelRunner::DelayedBossDestroy() {
  if (gun && gun->camBullet) {
    gun->camBullet->HitBoss();
    return;
  }
  // The bullet is gone without reaching the boss (the burst would have cancelled this call):
  // burst it all the same, or the street never ends.
  if (Boss* boss = zombieBoss.get()) boss->HitMe(vec3(0), false, true);
}

void LevelRunner::BossDestroyed() {
  Core& core = *gv::core;
  eng::Tweens& tw = eng::tweens(world());
  SaveData& save = pd::saveData();
  cancelInvoke("DelayedBossDestroy");
  ClearZombies();
  if (Runner_SceneManager* sm = Need(core.sceneManager, "core.sceneManager")) sm->TweenSpeed(0, 1);
  if (eng::Object* cam = Need(core.cameraMover, "core.cameraMover")) {
    tw.cancel(*cam);
    tw.move(*cam, Core::kStreetCamPos, 2.0f).ease(Ease::InOutQuad);
    tw.rotate(*cam, Core::kStreetCamRot, 2.0f).ease(Ease::InOutQuad);
  }
  if (core.touchDragger) core.touchDragger->object()->setActive(false);
  if (core.mainUI) {
    if (core.mainUI->bullets) core.mainUI->bullets->object()->setActive(false);
    if (core.mainUI->reloader) core.mainUI->reloader->Close();
  }
  if (gun) {
    if (gun->gunTarget) gun->gunTarget->setActive(false);
    if (gun->gunLine) gun->gunLine->setActive(false);
  }
  if (tractor) tractor->StopMoving();
  invoke("PopTreasure", 3.0f);
  if (gun) {
    gun->object()->setActive(false);
    gun->Unfire();
  }

  // The spectators count as rescued; the street is done.
  save.savedCount += 3;
  GA::LogCustom("Levels: Reached:" + std::to_string(save.hiddenLevelID), gv::GetLevelTime());
  GA::LogLevelComplete(save.hiddenLevelID);
  save.hiddenLevelID += 1;
  save.currentStreet += 1;
  save.cityProgress += 1;
  save.totalStreetCount += 1;
  pd::save();

  ToggleCrowd(true);
  if (Boss* boss = zombieBoss.get(); boss && boss->sfxCheer) gv::PlaySFX(*boss->sfxCheer, 1.0f);
  for (size_t i = 0; i < crowd.size() && i < std::size(kCheerSpots); ++i) {
    RunningMan* m = crowd[i].get();
    if (!m) continue;
    m->MoveToCheer(kCheerSpots[i].position, kCheerSpots[i].rotation, i == 1 ? 1 : 0);
    if (m->head) m->head->SetHead(1);
  }
}

}  // namespace sr
