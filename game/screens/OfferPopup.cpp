/*
 * Runs the laser offer as a small cycle: Open decides whether to show, UseItem or a refusal ends
 * in Close, and Close hands control back to the game. isPre, stored by Open, selects the texts and
 * later the way out: ContinueBoss on a boss level before play, or CheckProgress on the
 * level-complete screen after it. The loan itself lives in gv as tempOfferGunID and laserRounds,
 * so it outlasts the popup. Touch input is turned off by Open and kept off by update.
 */
#include "game/screens/OfferPopup.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/armoury/GunContainer.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

namespace {

eng::Object* TouchArea() {
  if (!gv::core) return nullptr;
  TouchDragger* t = Need(gv::core->touchDragger, "core.touchDragger");
  return t ? t->object() : nullptr;
}

Gun* LevelGun() {
  if (!gv::core) return nullptr;
  LevelRunner* lr = Need(gv::core->levelRunner, "core.levelRunner");
  return lr ? Need(lr->gun, "levelRunner.gun") : nullptr;
}

}  // namespace

void OfferPopup::Open(bool _isPre) {
  SaveData& save = pd::saveData();
  // The sign and size checks come before the index, so a gunID outside gunStatus counts as not
  // owned and the offer goes on. An owned gun returns here without touching offeredCount.
  if (gunID >= 0 && static_cast<size_t>(gunID) < save.gunStatus.size() &&
      save.gunStatus[static_cast<size_t>(gunID)] == 1)
    return;
  if (_isPre) {
    // From a count of 0, five calls raise it to 5 and return; the sixth finds 5, resets it to 0
    // and shows the popup. Both paths save, so the count survives a restart.
    if (save.offeredCount < kStartsBetweenOffers) {
      save.offeredCount += 1;
      pd::save();
      return;
    }
    save.offeredCount = 0;
    pd::save();
  }

  if (eng::Object* touch = TouchArea()) touch->setActive(false);
  object()->setActive(true);
  if (noThanksBtn) noThanksBtn->setActive(false);
  // Close reads this long after Open has returned, so it must match the opening now on screen.
  isPre = _isPre;

  const std::string level = std::to_string(save.hiddenLevelID);
  const char* placement = isPre ? "offer" : "offerPost";
  if (isPre) {
    if (titleTxt) titleTxt->text = "Try Laser?";
    if (okBtnTxt) okBtnTxt->text = "Use";
    if (noThanksTxt) noThanksTxt->text = "No Thanks";
    if (Gun* g = LevelGun(); g && g->gunLine) g->gunLine->setActive(false);
  } else {
    if (titleTxt) titleTxt->text = "3 More Rounds?";
    if (okBtnTxt) okBtnTxt->text = "Keep";
    if (noThanksTxt) noThanksTxt->text = "Lose it";
  }
  GA::LogDesignDirect(std::string("Rewarded:") + placement + ":Suggested:" + level);
  FBook::LogRewardedEvent("RewardedSuggested", placement);

  if (container) {
    container->setLocalScale(0.0f);
    eng::tweens(world()).scale(*container, 1.0f, 0.3f).ease(eng::Ease::OutBack);
  }
  if (GunContainer* g = Need(gun, "offer.gun")) g->SetGun(gunID);
  // Cancelled first so that a timer left from an earlier opening can't reveal the button before
  // this opening's 2 s are up.
  cancelInvoke("ShowNoThanks");
  invoke("ShowNoThanks", 2.0f);
  Pulse();
}

void OfferPopup::UseItem() {
  gv::tempOfferGunID = gunID;
  if (Gun* g = LevelGun()) g->SetGunType();
  // Must be set before Close, which takes the loaned gun away after a level when laserRounds is 0.
  if (!isPre) gv::laserRounds = kKeptRounds;
  Close();
}

// Accepting and declining both come through here, so the game's next step is started in this one
// place. The popup goes inactive before the touch area is switched back on, because update hides
// that area.
void OfferPopup::Close() {
  object()->setActive(false);
  Core* core = gv::core.get();
  if (isPre) {
    if (eng::Object* touch = TouchArea()) touch->setActive(true);
    if (Gun* g = LevelGun(); g && g->gunLine) g->gunLine->setActive(true);
    LevelRunner* lr = core ? core->levelRunner.get() : nullptr;
    if (lr && lr->isBoss)
      if (Home* h = Need(core->home, "core.home")) h->ContinueBoss();
  } else {
    // Declined after the level: the player's own gun again.
    if (gv::laserRounds == 0) {
      gv::tempOfferGunID = -1;
      if (Gun* g = LevelGun()) g->SetGunType();
    }
    if (core)
      if (LevelComplete* lc = Need(core->levelComplete, "core.levelComplete")) lc->CheckProgress();
  }
  KillPulse();
}

void OfferPopup::ShowNoThanks() {
  if (noThanksBtn) noThanksBtn->setActive(true);
}

void OfferPopup::Pulse() { StandardPulse(*this, pulser.get()); }
void OfferPopup::KillPulse() { KillStandardPulse(*this, pulser.get()); }

// Open hides the touch area once; this hides it again whenever other code switches it on while the
// popup runs.
void OfferPopup::update(float) {
  if (!gv::core) return;
  if (TouchDragger* t = gv::core->touchDragger.get(); t && t->object()->activeSelf()) t->object()->setActive(false);
}

void OfferPopup::describe(eng::Describer& d) {
  d.field("noThanksBtn", noThanksBtn);
  d.field("titleTxt", titleTxt);
  d.field("okBtnTxt", okBtnTxt);
  d.field("noThanksTxt", noThanksTxt);
  d.field("gun", gun);
  d.field("pulser", pulser);
  d.field("container", container);
  d.field("gunID", gunID);
  d.field("isPre", isPre);
  d.op("OpenPre", &OfferPopup::OpenPre);
  d.op("OpenPost", &OfferPopup::OpenPost);
  d.op("UseItem", &OfferPopup::UseItem);
  d.op("NoThanks", &OfferPopup::NoThanks);
  d.op("Close", &OfferPopup::Close);
  // ShowNoThanks and Pulse are also passed to invoke as strings, so a rename has to cover both
  // places.
  d.op("ShowNoThanks", &OfferPopup::ShowNoThanks);
  d.op("Pulse", &OfferPopup::Pulse);
  d.op("KillPulse", &OfferPopup::KillPulse);
}

}  // namespace sr
