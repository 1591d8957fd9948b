// After the boss: the chest that lands on the vehicle and shakes until it is opened or
// declined; either way the street ends on the city map.
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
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
#include "game/screens/Treasure.h"
#include "game/screens/TreasureUI.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {
// The chest's resting height on the vehicle and the top of its jiggle.
constexpr float kChestRestY = -1.11f, kChestJumpY = -0.427f, kChestDeclinedY = -0.127f;
}  // namespace

// Brings the chest out where the boss fell, lands it on the vehicle and opens the treasure screen.
// The shaking then goes on until EndTreasure or EndTreasureNo stops it.
void LevelRunner::PopTreasure() {
  Core& core = *gv::core;
  eng::Tweens& tw = eng::tweens(world());
  if (gun) {
    if (gun->gunLine) gun->gunLine->setActive(false);
    if (gun->gunTarget) gun->gunTarget->setActive(false);
  }
  if (core.touchDragger) core.touchDragger->object()->setActive(false);
  Boss* boss = zombieBoss.get();
  if (boss) {
    if (boss->nuke) boss->nuke->play();
    // Only the boss's shape is hidden. The boss object stays until the treasure ends, when either
    // ending destroys it.
    if (boss->geom) boss->geom->setActive(false);
  }
  if (Treasure* t = Need(treasure, "levelRunner.treasure")) {
    eng::Object& chest = *t->object();
    chest.setActive(true);
    // From where the boss fell onto the vehicle.
    if (tractor) chest.setParent(tractor->object(), true);
    // Set after the chest has joined the vehicle, because local angles are reckoned from the
    // parent.
    chest.setLocalEulerAngles({0.811f, 94.15601f, -11.027f});
    tw.rotate(chest, vec3(-0.09200001f, -89.52901f, 11.056f), 0.5f).ease(Ease::OutQuad);
    tw.move(chest, vec3(-0.13f, kChestRestY, -7.44f), 0.5f).ease(Ease::OutQuad);
    if (t->sfxLand) gv::PlaySFX(*t->sfxLand, 1.0f);  // its thud lands with the chest
  }
  if (core.mainUI) {
    if (TreasureUI* ui = Need(core.mainUI->treasure, "core.mainUI.treasure")) ui->Open();
  }
  if (Runner_SceneManager* sm = Need(core.sceneManager, "core.sceneManager")) sm->TweenFlat();
  if (core.mainUI && core.mainUI->reloader) core.mainUI->reloader->CancelReload();
  // The landing takes half a second; starting later keeps the shake's height tweens from pulling
  // against it.
  invoke("ShakeTreasure", 1.0f);
}

// Two quick hops in 0.4 seconds, each from -1.11 up to -0.427 and back, then a rest until the next
// call one second after this one.
void LevelRunner::ShakeTreasure() {
  if (Treasure* t = treasure.get()) {
    eng::Tweens& tw = eng::tweens(world());
    eng::Object& chest = *t->object();
    tw.move(chest, eng::Axis::Y, kChestJumpY, 0.1f).ease(Ease::OutQuad);
    // Each part lasts 0.1 seconds and is delayed by the length of those before it, so only one
    // moves the height at a time.
    tw.move(chest, eng::Axis::Y, kChestRestY, 0.1f).ease(Ease::InQuad).delay(0.1f);
    tw.move(chest, eng::Axis::Y, kChestJumpY, 0.1f).ease(Ease::OutQuad).delay(0.2f);
    tw.move(chest, eng::Axis::Y, kChestRestY, 0.1f).ease(Ease::InQuad).delay(0.3f);
  }
  invoke("ShakeTreasure", 1.0f);
}

// The chest was opened. The shaking is stopped first, since ShakeTreasure would otherwise go on
// scheduling itself; then the boss is removed, the screen closed, the city map opened and the
// progress saved.
void LevelRunner::EndTreasure() {
  cancelInvoke("ShakeTreasure");
  if (zombieBoss) world().destroy(zombieBoss->object());
  if (gv::core && gv::core->mainUI)
    if (TreasureUI* ui = Need(gv::core->mainUI->treasure, "core.mainUI.treasure")) ui->Close();
  gv::core->OpenCity(true);
  pd::save();
}

// The chest was declined. It follows the same steps as EndTreasure, with one last lift of the
// chest to -0.127, higher than a hop and without a return.
void LevelRunner::EndTreasureNo() {
  cancelInvoke("ShakeTreasure");
  if (Treasure* t = treasure.get())
    eng::tweens(world()).move(*t->object(), eng::Axis::Y, kChestDeclinedY, 0.1f).ease(Ease::OutQuad);
  if (zombieBoss) world().destroy(zombieBoss->object());
  if (gv::core && gv::core->mainUI)
    if (TreasureUI* ui = Need(gv::core->mainUI->treasure, "core.mainUI.treasure")) ui->Close();
  gv::core->OpenCity(true);
  // Saved after OpenCity, so any save data that call changes is written too.
  pd::save();
}

}  // namespace sr
