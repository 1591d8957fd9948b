#include "game/screens/Retry.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/screens/Home.h"
#include "game/screens/Links.h"
#include "game/core/Pulse.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {
void PopIn(eng::World& w, eng::Object* o, float to, float delay) {
  if (!o) return;
  o->setLocalScale(0.0f);
  eng::tweens(w).scale(*o, to, 0.3f).ease(Ease::OutBack).delay(delay);
}
void Darken(eng::World& w, const eng::Ref<eng::Image>& bkgd) {
  if (!bkgd) return;
  eng::Image* img = bkgd.get();
  eng::tweens(w).value(*img->object(), 0.0f, 0.8f, 0.4f,
                       [img](float v) { img->color = Util::GetColor("000000", v); });
}
}  // namespace

void Retry::Open() {
  Links& l = links();
  object()->setActive(true);
  setShown(l.touchAim, false);
  PopIn(world(), btn.get(), 1.0f, 0.5f);
  setShown(l.bombButton, false);
  setShown(l.moneyDisplay, false);
  call(l.logLevelFail, pd::saveData().hiddenLevelID);
  PopIn(world(), titleTxt ? titleTxt->object() : nullptr, 0.01500001f, 0.4f);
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
  if (object()->activeSelf()) setShown(links().touchAim, false);
}

void RetryReward::Open() {
  Links& l = links();
  setShown(dogRef, false);
  object()->setActive(true);
  setShown(noThanksBtn, false);
  setShown(l.touchAim, false);
  PopIn(world(), btn.get(), 1.0f, 0.5f);
  setShown(l.moneyDisplay, false);
  PopIn(world(), titleTxt ? titleTxt->object() : nullptr, 0.01500001f, 0.4f);
  const int32_t atStake = l.home ? l.home->savedMoneyAmount : 0;
  if (noThanksTxt) noThanksTxt->text = "(Lose $" + std::to_string(atStake) + ")";
  call(l.logDesign, "Rewarded:retryGrab:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  call(l.logRewarded, std::string("RewardedSuggested"), std::string("retryGrab"));

  if (head) world().destroy(head->object());
  head.reset();
  RunningMan* runner = ask(l.runningMan, static_cast<RunningMan*>(nullptr));
  if (runner && runner->head && headRef) {
    eng::Object* copy = world().clone(*runner->head->object(), headRef->object()->parent());
    copy->mirror(*headRef->object());
    head = copy->get<HeadDynamic>();
    copy->setActive(true);
  } else {
    setShown(dogRef, true);
  }
  invoke("Pulse", 1.15f);
  Darken(world(), bkgd);
  if (fill) eng::tweenFill(*fill, 1.0f, 0.0f, kCountdown);
  if (headHolder) {
    headHolder->setLocalEulerAngles(vec3(0, 0, -15));
    eng::tweens(world()).rotate(*headHolder, vec3(0, 0, 15), 0.5f).ease(Ease::InOutQuad).pingPong(0);
  }
  invoke("DelayedNoThanks", kNoThanksDelay);
  invoke("EndRewardTimer", kCountdown);
}

void RetryReward::DelayedNoThanks() { setShown(noThanksBtn, true); }

void RetryReward::EndRewardTimer() {
  call(links().endGrabNoReward);
  Close();
}

void RetryReward::GiveReward() {
  call(links().endGrabYesReward);
  Close();
}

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
  if (object()->activeSelf()) setShown(links().touchAim, false);
}

}  // namespace sr
