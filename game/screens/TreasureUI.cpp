/*
 * Runs the chest offer as a timed chain: Open hides both buttons and grows the invitation bubble,
 * ShowButton follows after 2 s, and ShowNoThanks 2 s after that. Pulse reschedules itself every
 * 1.5 s until KillPulse cancels it. FireThankYou swaps the bubbles and hides the buttons but
 * leaves the overlay itself active. Close cancels the pending calls before it hides the overlay.
 */
#include "game/screens/TreasureUI.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/gv.h"
#include "game/services/FBook.h"
#include "game/enemies/BossMeter.h"
#include "game/services/GA.h"

namespace sr {

using eng::Ease;

namespace {
void Show(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void TreasureUI::Open() {
  eng::Tweens& tw = eng::tweens(world());
  object()->setActive(true);
  Show(noThanksBtn, false);
  Show(openBtn, false);
  // Both bubbles start at scale zero, so the later tweens grow them from nothing.
  if (speechBubble) speechBubble->setLocalScale(0.0f);
  if (thanksBubble) thanksBubble->setLocalScale(0.0f);
  GA::LogDesignDirect("Rewarded:bossChest:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "bossChest");
  if (speechBubble) tw.scale(*speechBubble, kBubbleScale, 0.4f).ease(Ease::OutBack).delay(1.5f);
  invoke("ShowButton", 2.0f);
}

void TreasureUI::ShowButton() {
  if (gv::core && gv::core->mainUI && gv::core->mainUI->bossMeter)
    gv::core->mainUI->bossMeter->object()->setActive(false);
  Show(openBtn, true);
  Pulse();
  // A random figure; none of the player's results go into it.
  const int n = eng::random().range(35, 95);
  if (txt) txt->text = "You Beat <color=#FFFE00>" + std::to_string(n) + "% </color>of Players!";
  invoke("ShowNoThanks", 2.0f);
}

void TreasureUI::ShowNoThanks() { Show(noThanksBtn, true); }

void TreasureUI::FireThankYou() {
  if (speechBubble) speechBubble->setLocalScale(0.0f);
  if (thanksBubble) eng::tweens(world()).scale(*thanksBubble, kThanksScale, 0.4f).ease(Ease::OutBack).delay(0.4f);
  Show(openBtn, false);
  Show(noThanksBtn, false);
  // Without this, a decline button still waiting for its two seconds would reappear after the
  // thanks.
  cancelInvoke("ShowNoThanks");
}

void TreasureUI::Pulse() {
  // Drops a pending beat, so calling Pulse again doesn't start a second loop beside the first.
  cancelInvoke("Pulse");
  if (eng::Object* b = openBtn.get()) {
    eng::Tweens& tw = eng::tweens(world());
    tw.cancel(*b);
    // Each beat starts from exactly 1.2, even if the previous one was cut short.
    b->setLocalScale(kButtonScale);
    tw.scale(*b, kButtonPulse, 0.1f).pingPong(2);
  }
  invoke("Pulse", 1.5f);
}

void TreasureUI::KillPulse() {
  cancelInvoke("Pulse");
  if (eng::Object* b = openBtn.get()) {
    eng::tweens(world()).cancel(*b);
    // The resting scale is 1, not the 1.2 that a beat starts from.
    b->setLocalScale(1.0f);
  }
}

void TreasureUI::Close() {
  KillPulse();
  cancelInvoke("ShowButton");
  cancelInvoke("ShowNoThanks");
  object()->setActive(false);
}

void TreasureUI::describe(eng::Describer& d) {
  d.field("openBtn", openBtn);
  d.field("noThanksBtn", noThanksBtn);
  d.field("txt", txt);
  d.field("speechBubble", speechBubble);
  d.field("thanksBubble", thanksBubble);
  d.op("Open", &TreasureUI::Open);
  d.op("ShowButton", &TreasureUI::ShowButton);
  d.op("ShowNoThanks", &TreasureUI::ShowNoThanks);
  d.op("FireThankYou", &TreasureUI::FireThankYou);
  d.op("Pulse", &TreasureUI::Pulse);
  d.op("KillPulse", &TreasureUI::KillPulse);
  d.op("Close", &TreasureUI::Close);
}

}  // namespace sr
