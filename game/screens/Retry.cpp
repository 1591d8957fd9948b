/*
 * Drives the two screens shown after a failure. Each Open hides aiming, bombs or money as needed,
 * pops the title and button in, darkens the background and starts the button pulse; fixedUpdate
 * then keeps aiming hidden. RetryReward also runs a countdown with two exits, GiveReward and
 * EndRewardTimer, which tell the LevelRunner the outcome and then call Close. Close cancels the
 * remaining timers, so one opening reports one outcome.
 */
#include "game/screens/Retry.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/screens/Home.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/Shown.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"
#include "game/core/Pulse.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {
// The scale drops to zero at once, not after the delay, so the object stays invisible while it
// waits. A null object is skipped, which lets callers pass an unset title.
void PopIn(eng::World& w, eng::Object* o, float to, float delay) {
  if (!o) return;
  o->setLocalScale(0.0f);
  eng::tweens(w).scale(*o, to, 0.3f).ease(Ease::OutBack).delay(delay);
}
void HideTouchAim() {
  if (TouchDragger* aim = Need(&Core::touchDragger, "core.touchDragger")) aim->object()->setActive(false);
}
void HideMoney() {
  if (MainUI* ui = Need(&Core::mainUI, "core.mainUI"))
    if (MoneyUI* money = Need(ui->money, "core.mainUI.money")) money->object()->setActive(false);
}
// Fades black in from alpha 0 to 0.8 over 0.4 s. The callback holds a plain pointer, so the image
// has to live as long as the tween.
void Darken(eng::World& w, const eng::Ref<eng::Image>& bkgd) {
  if (!bkgd) return;
  eng::Image* img = bkgd.get();
  eng::tweens(w).value(*img->object(), 0.0f, 0.8f, 0.4f,
                       [img](float v) { img->color = Util::GetColor("000000", v); });
}
}  // namespace

void Retry::Open() {
  object()->setActive(true);
  HideTouchAim();
  PopIn(world(), btn.get(), 1.0f, 0.5f);
  if (eng::Object* bomb = Need(&Core::bombButton, "core.bombButton")) bomb->setActive(false);
  HideMoney();
  GA::LogLevelFail(pd::saveData().hiddenLevelID);
  PopIn(world(), titleTxt ? titleTxt->object() : nullptr, 0.01500001f, 0.4f);
  // The button's pop-in ends at 0.5 + 0.3 = 0.8 s. Pulse cancels tweens on the button, so starting
  // it before then would cut the pop-in short.
  invoke("Pulse", 1.15f);
  Darken(world(), bkgd);
}

void Retry::Close() {
  object()->setActive(false);
  KillPulse();
}

void Retry::Pulse() { StandardPulse(*this, btn.get()); }
void Retry::KillPulse() { KillStandardPulse(*this, btn.get()); }

void Retry::fixedUpdate(float) {
  if (object()->activeSelf()) HideTouchAim();
}

void RetryReward::Open() {
  setShown(dogRef, false);
  object()->setActive(true);
  setShown(noThanksBtn, false);
  HideTouchAim();
  PopIn(world(), btn.get(), 1.0f, 0.5f);
  HideMoney();
  PopIn(world(), titleTxt ? titleTxt->object() : nullptr, 0.01500001f, 0.4f);
  Home* home = Need(&Core::home, "core.home");
  // Without a Home the label still gets a valid amount and reads "(Lose $0)".
  const int32_t atStake = home ? home->savedMoneyAmount : 0;
  if (noThanksTxt) noThanksTxt->text = "(Lose $" + std::to_string(atStake) + ")";
  GA::LogDesignDirect("Rewarded:retryGrab:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "retryGrab");

  // Close leaves the copied head in place, so the previous one is destroyed here. The reference is
  // cleared too, because the branch without a head assigns no new one.
  if (head) world().destroy(head->object());
  head.reset();
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  RunningMan* runner = level ? level->runningMan.get() : nullptr;
  if (runner && runner->head && headRef) {
    eng::Object* copy = world().clone(*runner->head->object(), headRef->object()->parent());
    // The copy hangs beside headRef and takes over its placement, so moving headRef in the scene
    // moves the displayed head.
    copy->mirror(*headRef->object());
    head = copy->get<HeadDynamic>();
    copy->setActive(true);
  } else {
    // Reached when there is no runner, the runner has no head, as with a dog, or headRef is unset.
    setShown(dogRef, true);
  }
  invoke("Pulse", 1.15f);
  Darken(world(), bkgd);
  // Shares kCountdown with the EndRewardTimer call below, so the bar is empty just as the offer
  // lapses; after 6 of 8 s it stands at 0.25.
  if (fill) eng::tweenFill(*fill, 1.0f, 0.0f, kCountdown);
  if (headHolder) {
    headHolder->setLocalEulerAngles(vec3(0, 0, -15));
    eng::tweens(world()).rotate(*headHolder, vec3(0, 0, 15), 0.5f).ease(Ease::InOutQuad).pingPong(0);
  }
  invoke("DelayedNoThanks", kNoThanksDelay);
  invoke("EndRewardTimer", kCountdown);
}

void RetryReward::DelayedNoThanks() { setShown(noThanksBtn, true); }

// Serves both the timeout and the decline button, which gives them the same result.
void RetryReward::EndRewardTimer() {
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->EndGrabNoReward();
  Close();
}

void RetryReward::GiveReward() {
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->EndGrabYesReward();
  Close();
}

// Reports nothing to the level, so ending the offer has to go through GiveReward or
// EndRewardTimer. Without the cancelled countdown, a reward taken early would still be followed by
// the loss at 8 s.
void RetryReward::Close() {
  if (headHolder) eng::tweens(world()).cancel(*headHolder);
  object()->setActive(false);
  KillPulse();
  cancelInvoke("EndRewardTimer");
  cancelInvoke("DelayedNoThanks");
}

void RetryReward::Pulse() { StandardPulse(*this, btn.get()); }
void RetryReward::KillPulse() { KillStandardPulse(*this, btn.get()); }

void RetryReward::fixedUpdate(float) {
  if (object()->activeSelf()) HideTouchAim();
}

}  // namespace sr
