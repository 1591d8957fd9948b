/*
 * Runs a one-tap timing check. Open starts the arrows and, after a short delay, AllowGrab shows
 * the button; GrabResult then stops the arrows and judges where they stand. A miss goes to the
 * level's FailCatch and closes at once, while a hit shows praise for a second before
 * FinishGrabSuccess calls JumpMan and closes.
 */
#include "game/survivors/GrabMeter.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/Shown.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/services/GA.h"

namespace sr {

void GrabMeter::Open() {
  object()->setActive(true);
  auto& tw = eng::tweens(world());
  if (reloadingTxt) {
    eng::Text* t = reloadingTxt.get();
    tw.value(*t->object(), 1.0f, 0.5f, 0.2f, [t](float v) { t->color = Util::GetColor("FFFFFF", v); })
        .pingPong(0);
    t->object()->setLocalScale(kPromptScale);
    t->text = "TAP TO GRAB";
  }
  if (arrows) {
    eng::vec3 p = arrows->localPosition();
    // Starts at the left end, so the move to +kSweep covers the whole bar, from -0.205 to 0.205.
    p.x = -kSweep;
    arrows->setLocalPosition(p);
    tw.move(*arrows, eng::Axis::X, kSweep, 1.0f).pingPong(0);
  }
  setShown(grabBtn, false);
  if (TouchDragger* aim = Need(&Core::touchDragger, "core.touchDragger")) aim->object()->setActive(false);
  // Until then grabBtn stays hidden, so a tap in the first quarter second does not count.
  invoke("AllowGrab", 0.25f);
}

void GrabMeter::AllowGrab() {
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->rescueState = 2;
  setShown(grabBtn, true);
}

void GrabMeter::GrabResult() {
  if (arrows) eng::tweens(world()).cancel(*arrows);
  setShown(grabBtn, false);
  // The arrows were stopped above, so the position judged is the one on screen. With kWindow at
  // 0.073, x = 0.07 is a catch and x = 0.08 a miss; unset arrows count as a miss.
  const bool success = arrows && InWindow(arrows->localPosition().x);
  SaveData& s = pd::saveData();
  if (s.firstCatch == 0) {
    // Limits the log to the first attempt, whichever way it goes.
    s.firstCatch = 1;
    GA::LogCustom(success ? "FirstGrabSuccess" : "FirstGrabFail", -1.0f);
  }
  if (!success) {
    if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->FailCatch();
    Close();
    return;
  }
  auto& tw = eng::tweens(world());
  if (reloadingTxt) {
    reloadingTxt->text = "NICE!";
    // Starts at about twice the prompt's scale and shrinks back to it in 0.3 seconds.
    reloadingTxt->object()->setLocalScale(kPraiseScale);
    tw.scale(*reloadingTxt->object(), kPromptScale, 0.3f);
  }
  invoke("FinishGrabSuccess", 1.0f);
  if (grabFlash) {
    eng::Image* f = grabFlash.get();
    tw.value(*f->object(), 1.0f, 0.0f, 0.3f, [f](float v) { f->color = Util::GetColor("FFFFFF", v); });
  }
}

void GrabMeter::FinishGrabSuccess() {
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->JumpMan();
  Close();
}

void GrabMeter::Close() {
  auto& tw = eng::tweens(world());
  tw.cancel(*object());
  // The colour tween from Open runs on the text's own object, so it needs its own cancel.
  if (reloadingTxt) tw.cancel(*reloadingTxt->object());
  object()->setActive(false);
}

}  // namespace sr
