// The bot on a boss street: it shoots the giant, shoots its thrown zombies down, lets the
// second throw of a first attempt through (so the vehicle explodes and the retry is played
// too) and opens and declines the chest in turn; the city map follows.
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/gv.h"
#include "game/enemies/Boss.h"
#include "game/enemies/TossedZombie.h"
#include "game/level/AutoPlayer.h"
#include "game/level/LevelRunner.h"
#include "game/screens/TreasureUI.h"

namespace sr {

namespace {
bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }

// The thrown zombie once it has left the giant's fist and can still be shot.
TossedZombie* Flying(const Boss& boss, const LevelRunner& lr) {
  eng::Object* hz = boss.handZombie.get();
  if (!Shown(hz) || hz->parent() != lr.object()) return nullptr;
  TossedZombie* tz = hz->get<TossedZombie>();
  return tz && !tz->cantKill && !tz->isDestroyed ? tz : nullptr;
}
}  // namespace

bool AutoPlayer::FightBoss(LevelRunner& lr) {
  Boss* boss = lr.zombieBoss.get();
  if (!boss) return false;
  if (boss != bossSeen_.get()) {
    bossSeen_ = boss;
    bossOver_ = false;
    throwsSeen_ = 0;
    throwSeen_ = eng::Ref<eng::Object>();
    letThrough_ = false;
    ++bossFights_;
    levelStart_ = world_.time();
    spdlog::info("autoplay: boss fight {}{}", bossFights_, gv::didRetry ? " (a retry)" : "");
  }
  if (bossOver_) return false;
  const bool exploded = lr.mainChar0 && !lr.mainChar0->activeSelf();
  if (boss->isDestroyed || exploded) {
    bossOver_ = true;
    levelOver_ = true;  // the boss fight was this level's play
    Release();
    (boss->isDestroyed ? sum_.bossWon : sum_.bossLost) += 1;
    spdlog::info("autoplay: boss fight {} {} after {} throws, {:.1f} s (frame {})", bossFights_,
                 boss->isDestroyed ? "won" : "lost", throwsSeen_, world_.time() - levelStart_, world_.frameCount());
    lastProgressFrame_ = world_.frameCount();
    return false;
  }
  if (!boss->canMove) {
    Release();  // the intro
    return true;
  }
  if (world_.time() - levelStart_ > opt_.maxLevelSeconds) {
    Stop("a boss fight ran past its time limit");
    return true;
  }
  Core& core = *gv::core;
  if (core.mainUI && core.mainUI->reloader && Shown(core.mainUI->reloader->object())) {
    Release();
    Button("click", "tapReload");
    return true;
  }
  TouchDragger* td = core.touchDragger.get();
  if (!td || !Shown(td->object())) {
    Release();
    return true;
  }
  if (down_ && !lr.isFiring) Release();
  // The laser's charge only comes back while the trigger is let go: rest it until half full.
  if (BulletMeter* m = core.mainUI ? core.mainUI->bullets.get() : nullptr;
      m && Shown(m->laserMeter.get()) && m->laserMeterFill) {
    const float charge = m->laserMeterFill->fillAmount;
    if (charge <= 0.0f) laserResting_ = true;
    if (laserResting_ && charge < 0.5f) {
      Release();
      return true;
    }
    laserResting_ = false;
  }

  if (TossedZombie* tz = Flying(*boss, lr)) {
    if (tz->object() != throwSeen_.get()) {
      throwSeen_ = tz->object();
      ++throwsSeen_;
      // The second throw of a first attempt goes through: the retry gets played as well.
      letThrough_ = !gv::didRetry && throwsSeen_ == 2;
      if (letThrough_) spdlog::info("autoplay: letting throw {} through", throwsSeen_);
    }
    if (letThrough_) {
      Release();
      return true;
    }
    AimAt((tz->geom ? tz->geom.get() : tz->object())->position());
    return true;
  }
  if (letThrough_) {
    Release();  // the throw is landing
    return true;
  }
  eng::Object* aim = boss->object()->findDeep(boss->isAmong ? "body" : "chest");
  AimAt((aim ? aim : boss->object())->position() + eng::vec3(0, boss->isAmong ? 2.0f : 0.3f, 0));
  return true;
}

bool AutoPlayer::Chest() {
  Core* core = gv::core.get();
  if (!core) return false;
  TreasureUI* ui = core->mainUI ? core->mainUI->treasure.get() : nullptr;
  if (!ui || !Shown(ui->object())) {
    chestAnswered_ = false;
    return false;
  }
  if (chestAnswered_ || answerCooldown_ > 0) return true;
  // In turn, by the progress too, so successive runs on one save play both answers.
  const bool open = (pd::saveData().totalStreetCount + chests_) % 2 == 1;
  const char* cmd = open ? "TreasureOpen" : "TreasureNoThanks";
  const eng::Object* btn = open ? ui->openBtn.get() : ui->noThanksBtn.get();
  if (Shown(btn) && Button("click", cmd)) {
    spdlog::info("autoplay: chest {}", open ? "opened" : "declined");
    ++chests_;
    chestAnswered_ = true;
    answerCooldown_ = 20;
  }
  return true;  // the chest's buttons come in their own time
}

}  // namespace sr
