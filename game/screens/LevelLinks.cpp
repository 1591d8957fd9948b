// The level's side of the link table: every entry asks the level running now, so a rebuilt
// level is seen at once.
#include "game/armoury/Vehicle.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/combat/HitFeedback.h"
#include "game/core/gv.h"
#include "game/enemies/BossMeter.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/CoreLinks.h"
#include "game/screens/Links.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/survivors/RunningMan.h"

namespace sr {

namespace {
// Looked up on every call and null without a core or a level, which is why the entries below test
// it each time.
LevelRunner* Running() { return gv::core ? gv::core->levelRunner.get() : nullptr; }
Runner_SceneManager* Scenery() { return gv::core ? gv::core->sceneManager.get() : nullptr; }
}  // namespace

// Fills two kinds of entry. The object refs at the top are taken from core once, so touchDragger
// and mainUI must be set before this call, and a later replacement needs another call. The
// functions ignore the parameter and go through gv::core when they are run.
void LinkScreensToLevel(Core& core) {
  Links& l = links();
  if (core.touchDragger) l.touchAim = core.touchDragger->object();
  if (core.mainUI) {
    if (core.mainUI->money) l.moneyDisplay = core.mainUI->money->object();
    if (core.mainUI->levelBar) l.levelBar = core.mainUI->levelBar->object();
  }
  l.initLevel = [](bool boss) {
    if (gv::core && gv::core->levelManager) gv::core->levelManager->InitLevel(boss);
  };
  // Reads as false while there is no core or level manager.
  l.isFinalLevel = [] { return gv::core && gv::core->levelManager && gv::core->levelManager->isFinalLevel; };
  l.cancelReload = [] {
    if (gv::core && gv::core->mainUI && gv::core->mainUI->reloader) gv::core->mainUI->reloader->CancelReload();
  };
  l.damageFaderClose = [] {
    if (gv::core && gv::core->damageFader) gv::core->damageFader->Close();
  };

  // Hands out a plain pointer into the current level. Ask again each time rather than keeping it,
  // since a rebuilt level has other figures.
  l.runningMan = [] { return Running() ? Running()->runningMan.get() : nullptr; };
  l.sittingMan = [] { return Running() ? Running()->sittingMan.get() : nullptr; };
  l.choiceMan0 = [] { return Running() ? Running()->choiceMan0.get() : nullptr; };
  l.standingMan = [] { return Running() ? Running()->standingMan.get() : nullptr; };
  l.mainChar0 = [] { return Running() ? Running()->mainChar0.get() : nullptr; };
  l.target = [] { return Running() ? Running()->target.get() : nullptr; };
  // Without a level this and the maximum both read 1000, so the two compare as equal.
  l.deathCounter = [] { return Running() ? Running()->deathCounter : 1000; };
  l.deathCounterMax = [] { return Running() ? Running()->deathCounterMax : 1000; };
  l.setRescueState = [](int32_t s) {
    if (Running()) Running()->rescueState = s;
  };
  l.levelIsBoss = [] { return Running() && Running()->isBoss; };
  l.jumpMan = [] {
    if (Running()) Running()->JumpMan();
  };
  l.failCatch = [] {
    if (Running()) Running()->FailCatch();
  };
  l.endGrabYesReward = [] {
    if (Running()) Running()->EndGrabYesReward();
  };
  l.endGrabNoReward = [] {
    if (Running()) Running()->EndGrabNoReward();
  };
  l.makeChoiceRunners = [](const std::string& a, const std::string& b) {
    if (Running()) Running()->MakeChoiceRunners(a, b);
  };
  l.bossIntro = [] {
    if (Running()) Running()->BossIntro();
  };
  // Only starts a timer on the level; BossFight itself runs there after s seconds, found by its
  // name.
  l.bossFight = [](float s) {
    if (Running()) Running()->invoke("BossFight", s);
  };
  l.bossMeterIntro = [](float s) {
    if (gv::core && gv::core->mainUI && gv::core->mainUI->bossMeter) gv::core->mainUI->bossMeter->invoke("Intro", s);
  };
  l.toggleHands = [](bool on) {
    // The gun is tested apart from the level, as a running level may have none.
    if (Running() && Running()->gun) Running()->gun->ToggleHands(on);
  };
  l.stopVehicle = [] {
    // Does nothing when the level has no tractor.
    if (Running() && Running()->tractor) Running()->tractor->StopMoving();
  };
  l.onSides = [] {
    if (Scenery()) Scenery()->OnSides();
  };
  l.tweenZero = [](float s) {
    if (Scenery()) Scenery()->TweenZero(s);
  };
  l.tweenSpeed = [](float to, float s) {
    if (Scenery()) Scenery()->TweenSpeed(to, s);
  };
  l.tweenDown = [] {
    if (Scenery()) Scenery()->TweenDown();
  };
  // Writes the speed directly, whereas the tweenSpeed entry passes a target and a time to the
  // scenery.
  l.setSceneSpeed = [](float v) {
    if (Scenery()) Scenery()->speed = v;
  };
  l.toggleSky = [](bool on) {
    if (Scenery()) Scenery()->ToggleSky(on);
  };
}

}  // namespace sr
