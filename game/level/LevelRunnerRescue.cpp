// The survivor beside the vehicle, the way out of a cleared street and the vehicle's explosion.
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/MainUI.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossMeter.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/Speech.h"
#include "game/survivors/RunningMan.h"

namespace sr {

namespace {
void Hide(const eng::Ref<eng::Object>& o) {
  if (o) o->setActive(false);
}
}  // namespace

// Half of a loop with MoveManRight: the survivor goes to z -2.06, and 5.5 seconds later to z 1.15,
// then back after 3.5 seconds. With a pet no return is scheduled, so the survivor stays on this
// side.
void LevelRunner::MoveManLeft() {
  RunningMan* rm = runningMan.get();
  if (!rm) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*rm->object());
  tw.move(*rm->object(), eng::Axis::Z, -2.06f, 1.0f);
  rm->MovePetLocation(1, 1);
  if (!rm->pet) invoke("MoveManRight", 5.5f);
}

void LevelRunner::MoveManRight() {
  RunningMan* rm = runningMan.get();
  if (!rm) return;
  eng::tweens(world()).move(*rm->object(), eng::Axis::Z, 1.15f, 1.0f);
  rm->MovePetLocation(0, 1);
  invoke("MoveManLeft", 3.5f);
}

// Puts the survivor at the same z as MoveManLeft without the one-second slide. The pending call
// and the running tween are dropped first, as either would move the survivor again.
void LevelRunner::SnapLeft() {
  RunningMan* rm = runningMan.get();
  if (!rm) return;
  cancelInvoke("MoveManLeft");
  eng::tweens(world()).cancel(*rm->object());
  eng::vec3 p = rm->object()->localPosition();
  p.z = -2.06f;
  rm->object()->setLocalPosition(p);
  rm->MovePetLocation(1, 0);
  if (!rm->pet) invoke("MoveManRight", 5.5f);
}

// Runs 1.5 seconds after the street is cleared, when a survivor is there to be pulled in. It
// clears away the fighting display, brings out the hand and turns the camera to the survivor.
void LevelRunner::BeginRescue() {
  Core& core = *gv::core;
  eng::Tweens& tw = eng::tweens(world());
  if (core.mainUI) {
    if (core.mainUI->levelBar) core.mainUI->levelBar->object()->setActive(false);
    if (core.mainUI->bullets) {
      core.mainUI->bullets->object()->setActive(false);
      core.mainUI->bullets->CancelReload();
    }
    if (core.mainUI->reloader) core.mainUI->reloader->Close();
  }
  Hide(target);
  if (gun) Hide(gun->gunTarget);
  if (hand) hand->setActive(true);
  if (eng::Object* cam = core.cameraMover.get()) {
    tw.move(*cam, eng::vec3(0.57f, 0.36f, -4.27f), 0.5f).ease(eng::Ease::InOutQuad);
    tw.rotate(*cam, eng::vec3(3.621f, 79.708f, 19.178f), 0.5f).ease(eng::Ease::InOutQuad);
  }
  if (gunRotator) tw.move(*gunRotator, eng::vec3(-0.32f, 0.891f, 4.469f), 0.3f);
  Hide(target);
  if (gun) Hide(gun->gunTarget);
  if (eng::Object* h = hand.get()) {
    const eng::vec3 rot(-141.048f, -172.687f, -1.525879f);
    // The hand starts from a fixed place, so it enters the same way wherever it was left, and
    // slides in over the same half second as the camera.
    h->setLocalPosition({4.61f, -1.28f, 2.04f});
    h->setLocalEulerAngles(rot);
    tw.move(*h, eng::vec3(3.26f, -0.99f, 1.07f), 0.5f).ease(eng::Ease::InOutQuad);
    h->setLocalEulerAngles(rot);
  }
  // The speech opens while the camera is still settling at 0.5 seconds; the grab meter waits until
  // 1.0, when the view is at rest.
  if (auto* endSpeech = Need(core.endSpeech, "core.endSpeech")) endSpeech->invoke("Open", 0.4f);
  if (auto* grabMeter = Need(&MainUI::grabMeter, "core.mainUI.grabMeter")) grabMeter->invoke("Open", 1.0f);
}

// The successful end of a rescue. The leap lasts 0.5 seconds, and OffHand runs at that moment to
// swap the leaping survivor for the seated one. The camera starts moving slightly earlier, at 0.4.
void LevelRunner::JumpMan() {
  Core& core = *gv::core;
  if (auto* sceneManager = Need(core.sceneManager, "core.sceneManager")) sceneManager->TweenSpeed(20, 0.3f);
  if (auto* endSpeech = Need(core.endSpeech, "core.endSpeech")) endSpeech->Close();
  Hide(target);
  if (gun) Hide(gun->gunTarget);
  if (RunningMan* rm = runningMan.get()) {
    rm->Play("Jump");
    eng::Tweens& tw = eng::tweens(world());
    tw.move(*rm->object(), eng::vec3(-1.7f, -4.65f, -0.53f), 0.5f);
    tw.rotate(*rm->object(), eng::vec3(-3.999f, 90.231f, 2.096f), 0.5f);
  }
  invoke("LevelCompleteCameraMove", 0.4f);
  invoke("OffHand", 0.5f);
}

// Shared by the leap, by a street cleared without a survivor and by EndGrabNoReward, so it depends
// on nothing but the camera.
void LevelRunner::LevelCompleteCameraMove() {
  eng::Object* cam = gv::core ? gv::core->cameraMover.get() : nullptr;
  if (!cam) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.move(*cam, eng::vec3(-20.6f, 2.1f, -8.7f), 0.4f);
  tw.rotate(*cam, eng::vec3(3.048f, 172.601f, 14.546f), 0.4f);
}

// The last step of each of those paths, ending in the level-complete screen. The seated survivor
// appears only if a running one is present to be replaced.
void LevelRunner::OffHand() {
  Core& core = *gv::core;
  if (auto* sceneManager = Need(core.sceneManager, "core.sceneManager")) sceneManager->ClearSides();
  if (RunningMan* rm = runningMan.get()) {
    rm->object()->setActive(false);
    if (sittingMan) {
      sittingMan->object()->setActive(true);
      sittingMan->Sit();
    }
  }
  Hide(hand);
  // Set directly, since BeginRescue had moved the gun away to make room for the hand.
  if (gunRotator) {
    gunRotator->setLocalPosition({-0.04f, 1.03f, -0.97f});
    gunRotator->setLocalEulerAngles({0, 178.241f, 0});
  }
  if (gun) Hide(gun->gunLine);
  if (auto* levelComplete = Need(core.levelComplete, "core.levelComplete")) levelComplete->Open();
}

// The missed grab. The survivor falls, the aim marker, hand and speech go away, and the
// retry-reward screen opens 1.5 seconds later, leaving time to see the fall.
void LevelRunner::FailCatch() {
  Core& core = *gv::core;
  if (RunningMan* rm = runningMan.get()) rm->Fall();
  Hide(target);
  if (gun) Hide(gun->gunTarget);
  invoke("DelayedEndCatch", 1.5f);
  if (auto* endSpeech = Need(core.endSpeech, "core.endSpeech")) endSpeech->Close();
  Hide(hand);
  if (auto* sceneManager = Need(core.sceneManager, "core.sceneManager")) sceneManager->TweenZero(1);
}

void LevelRunner::DelayedEndCatch() {
  if (auto* retryReward = Need(&Core::retryReward, "core.retryReward")) retryReward->Open();
}

void LevelRunner::EndGrabYesReward() {
  Core& core = *gv::core;
  if (auto* sceneManager = Need(core.sceneManager, "core.sceneManager")) sceneManager->TweenSpeed(0, 1);
  if (RunningMan* rm = runningMan.get()) {
    // Moved under the level's own object before the walk is set up, so the tween's x is reckoned
    // under the new parent.
    rm->object()->setParent(object(), true);
    rm->StandUp();
    eng::tweens(world()).move(*rm->object(), eng::Axis::X, -4.75f, 2.0f);
  }
  // Matches the two-second walk above; a shorter delay would start the leap while the walk tween
  // still runs.
  invoke("JumpMan", 2.0f);
}

// Ends the street without the survivor: both figures are destroyed, and the usual finish follows
// without the leap.
void LevelRunner::EndGrabNoReward() {
  if (runningMan) world().destroy(runningMan->object());
  if (sittingMan) world().destroy(sittingMan->object());
  gv::runnerLoadPath = "";
  if (auto* home = Need(&Core::home, "core.home")) home->savedMoneyAmount = 0;  // the survivor's reward is lost
  invoke("LevelCompleteCameraMove", 0);
  // Comes just after the camera move has begun, and after the saved money has been zeroed, so the
  // level-complete screen opens with the reward already gone.
  invoke("OffHand", 0.1f);
}

void LevelRunner::Pulse() {
  // A call from outside while a pulse is pending restarts the one chain instead of adding a
  // second.
  cancelInvoke("Pulse");
  if (textCenter) {
    eng::Tweens& tw = eng::tweens(world());
    tw.cancel(*textCenter);
    // Back to the base scale, as a cancelled pulse may have stopped part of the way.
    textCenter->setLocalScale(0.1f);
    tw.scale(*textCenter, 0.11f, 0.1f).pingPong(2);
  }
  invoke("Pulse", 1.5f);
}

// Ends the chain that Pulse keeps alive and restores the base scale, so the text does not stay
// enlarged.
void LevelRunner::KillPulse() {
  cancelInvoke("Pulse");
  if (textCenter) {
    eng::tweens(world()).cancel(*textCenter);
    textCenter->setLocalScale(0.1f);
  }
}

// The loss of the vehicle: all fighting stops, the wreck is thrown up, the camera pulls away and
// the retry screen opens after 1.5 seconds.
void LevelRunner::ExplodeCar() {
  // A boss that reaches the vehicle and a throw that fails can both be on their way.
  if (carExploded_) return;
  carExploded_ = true;
  Core& core = *gv::core;
  eng::Tweens& tw = eng::tweens(world());
  if (explodeCar) {
    explodeCar->play();
    if (auto* boom = explodeCar->object()->get<AudioSource>()) gv::PlaySFX(*boom, 1.0f);
  }
  // The counter is refilled and the red edges closed, so no danger warning lingers over the
  // explosion.
  deathCounter = deathCounterMax;
  if (auto* damageFader = Need(core.damageFader, "core.damageFader")) damageFader->Close();
  if (Boss* boss = zombieBoss.get()) {
    boss->object()->setActive(false);
    if (boss->handZombie) boss->handZombie->setActive(false);
  }
  Util::Vibrate(HapticType::HeavyImpact);
  gv::Flash(0.5f, 0.3f);
  if (tractor) tractor->StopMoving();
  if (grenadeExplode) Hide(grenadeExplode->bomb);
  if (core.sceneManager) {
    core.sceneManager->TweenZero(1);
    core.sceneManager->TweenSpeed(0, 0.5f);
  }
  // Destroys the zombies without going through TargetDestroyed, so none counts as a kill and the
  // street is not taken for cleared.
  ClearZombies();
  ToggleCrowd(false);
  if (tractor) {
    eng::Object* t = tractor->object();
    tw.rotate(*t, eng::vec3(190, 89, -1.5f), 0.6f);
    tw.move(*t, eng::Axis::Y, 12.11f, 0.3f).ease(eng::Ease::OutQuad);
    // The delay equals the rise time, so the fall takes over where the rise ends. Together they
    // last 0.6 seconds, the same as the rotation.
    tw.move(*t, eng::Axis::Y, -0.8f, 0.3f).ease(eng::Ease::InQuad).delay(0.3f);
  }
  Hide(gunRotator);
  Hide(mainChar0);
  if (eng::Object* cam = core.cameraMover.get()) {
    // Any camera move still running would pull against the one to the wreck.
    tw.cancel(*cam);
    tw.move(*cam, eng::vec3(-9.17f, 13.67f, -17.55f), 0.4f);
    tw.rotate(*cam, eng::vec3(-2.502f, 117.797f, 40.615f), 0.4f);
  }
  if (auto* bullets = Need(&MainUI::bullets, "core.mainUI.bullets")) bullets->object()->setActive(false);
  if (core.mainUI && core.mainUI->bossMeter) core.mainUI->bossMeter->object()->setActive(false);
  if (auto* touchDragger = Need(core.touchDragger, "core.touchDragger")) touchDragger->object()->setActive(false);
  if (auto* retry = Need(core.retry, "core.retry")) retry->invoke("Open", 1.5f);
  if (runningMan) world().destroy(runningMan->object());
}

}  // namespace sr
