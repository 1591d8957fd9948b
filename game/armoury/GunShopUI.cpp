/*
 * Runs one visit to the gun shop. Open builds the room, offers two guns from a rotation whose
 * position is kept in the save, and waits for a press. The left gun is paid for in gold, the right
 * one is asked for through a rewarded ad and handed over by GiveReward, and NoThanks takes
 * neither. A purchase, a reward and a refusal all end in Close, which removes the room, moves the
 * save on one street and opens the city.
 */
#include "game/armoury/GunShopUI.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/StreetEndScene.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

using eng::Ease;

void GunShopUI::Open() {
  if (noThanksBtn) noThanksBtn->setActive(false);
  if (bkgd) bkgd->object()->setActive(true);
  // Must come before the guns are set below, since gun0 and gun1 are taken from the room built
  // here.
  PrepareScene();
  ShowOffers(true);

  SaveData& s = pd::saveData();
  GA::LogDesignDirect("Rewarded:gunShopGun:Suggested:" + std::to_string(s.hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "gunShopGun");

  FadeCover(bkgd.get(), 1, 0, 0.3f);
  invoke("ShowCoins", 0.3f);
  if (speech) {
    // Shrunk to nothing at once, so the speech stays unseen during the tween's one second delay.
    speech->setLocalScale(0.0f);
    eng::tweens(world()).scale(*speech, 1.0f, 0.3f).ease(Ease::OutBack).delay(1.0f);
  }
  world().system<eng::RenderSettings>().shadowDistance = 48.0f;

  // The number comes from the save and indexes kRotation, so a value outside the table is reset
  // before it is used.
  if (s.gunShopVisit < 0 || s.gunShopVisit >= static_cast<int32_t>(kRotation.size())) {
    spdlog::warn("gun shop: visit {} is outside the rotation; starting it again", s.gunShopVisit);
    s.gunShopVisit = 0;
  }
  const Pair pair = kRotation[static_cast<size_t>(s.gunShopVisit)];
  // Tops the gold up to the minimum and leaves a larger sum alone. This has to happen before
  // SetDetails, which decides from the gold at that moment whether the left card can be bought.
  if (s.gunShopVisit == 0 && s.gold < kFirstVisitMoney) {
    s.gold = kFirstVisitMoney;
    if (gv::core) gv::core->UpdateCoins();
  }
  if (gunBtn0) gunBtn0->SetDetails(false, "chooseGun0", pair.left);
  if (gunBtn1) gunBtn1->SetDetails(true, "chooseGun1", pair.right);
  if (gunStats0) gunStats0->SetStats(pair.left);
  if (gunStats1) gunStats1->SetStats(pair.right);
  if (gun0) gun0->SetGun(pair.left);
  if (gun1) gun1->SetGun(pair.right);
  Pulse();
  // An early first visit has no way out but a gun.
  if (s.gunShopVisit != 0 || s.hiddenLevelID > 10) invoke("DelayedNoThanks", 2.0f);
}

void GunShopUI::PrepareScene() {
  HideStreetForRoom();
  object()->setActive(true);
  if (eng::Object* room = MakeRoom("GunShop3D")) {
    main3D = room->get<GunShop3D>();
    if (main3D) {
      gun0 = main3D->gun0;
      gun1 = main3D->gun1;
    }
  }
}

void GunShopUI::ShowOffers(bool on) {
  // The cast to the common base lets one loop handle both card and stats types; unset ones are
  // skipped.
  for (eng::Component* c : {static_cast<eng::Component*>(gunBtn0.get()), static_cast<eng::Component*>(gunBtn1.get()),
                            static_cast<eng::Component*>(gunStats0.get()),
                            static_cast<eng::Component*>(gunStats1.get())})
    if (c) c->object()->setActive(on);
}

// Logs the player's first choice once per save, guarded by didFirstGunShop. It does not write the
// save itself; the callers do that afterwards.
void GunShopUI::FirstDecision(const char* event) {
  SaveData& s = pd::saveData();
  if (s.didFirstGunShop != 0) return;
  GA::LogCustom(event);
  s.didFirstGunShop = 1;
}

void GunShopUI::ChooseGun(int _id) {
  SaveData& s = pd::saveData();
  if (_id != 0) {
    FirstDecision("GunShop_RewardGun");
    // Only asks for the ad. The name matches the reward row in GunShopRows.cpp, which leads to
    // GiveReward, so no gun changes hands here.
    if (auto* ads = gv::core ? Need(gv::core->adsRef, "core.adsRef") : nullptr) ads->ShowReward("gunShopGun");
    pd::save();
    return;
  }
  if (!gunBtn0) return;
  const GunListEntry& g = gunBtn0->gun;
  // The card's button is hidden when the gun is too dear; a press that gets here anyway buys
  // nothing rather than leaving the player in debt.
  if (s.gold < static_cast<int64_t>(g.cost)) {
    spdlog::warn("gun shop: {} costs {} but only {} is there", g._name, g.cost, s.gold);
    return;
  }
  s.gold -= g.cost;
  FirstDecision("GunShop_CashGun");
  s.currentGun = gunBtn0->gunID;
  if (gunBtn0->gunID >= 0 && gunBtn0->gunID < static_cast<int>(s.gunStatus.size()))
    s.gunStatus[static_cast<size_t>(gunBtn0->gunID)] = 1;
  ShowOffers(false);
  if (main3D && main3D->particleLeft) main3D->particleLeft->play();
  if (noThanksBtn) noThanksBtn->setActive(false);
  // The second's wait lets the burst be seen, as Close destroys the room it plays in.
  invoke("Close", 1.0f);
  if (gv::core) gv::core->UpdateCoins();
  pd::save();
}

void GunShopUI::GiveReward() {
  SaveData& s = pd::saveData();
  const int id = gunBtn1 ? gunBtn1->gunID : 0;
  s.currentGun = id;
  if (id >= 0 && id < static_cast<int>(s.gunStatus.size())) s.gunStatus[static_cast<size_t>(id)] = 1;
  // Saved before the effects and the delayed Close, so the gun is kept even if the game ends
  // during that second.
  pd::save();
  ShowOffers(false);
  if (noThanksBtn) noThanksBtn->setActive(false);
  if (main3D && main3D->particleRight) main3D->particleRight->play();
  invoke("Close", 1.0f);
}

void GunShopUI::NoThanks() {
  if (pd::saveData().didFirstGunShop == 0) {
    FirstDecision("GunShop_NoThanks");
    pd::save();
  }
  Close();
}

void GunShopUI::DelayedNoThanks() {
  if (noThanksBtn) noThanksBtn->setActive(true);
}

void GunShopUI::ShowCoins() { ShowMoneyDisplay(true); }

void GunShopUI::Close() {
  object()->setActive(false);
  if (main3D) world().destroy(main3D->object());
  // Cleared along with the room, so later checks of main3D find nothing.
  main3D.reset();
  // Needed because Pulse keeps scheduling itself.
  KillPulse();
  SaveData& s = pd::saveData();
  s.currentStreet += 1;
  s.totalStreetCount += 1;
  s.cityProgress += 1;
  s.gunShopVisit += 1;
  // Visits run from 0 to 4: after visit 4 the counter reaches 5 and goes back to 0.
  if (s.gunShopVisit > 4) s.gunShopVisit = 0;
  // The counters are advanced before the city opens, so it starts from the new street; the save
  // follows last.
  if (Core* core = Need(gv::core, "gv.core")) core->OpenCity(true);
  pd::save();
}

void GunShopUI::Pulse() {
  // Drops a pending call first, so calling Pulse again restarts the rhythm instead of running two
  // side by side.
  cancelInvoke("Pulse");
  if (gunBtn1) {
    eng::Object& card = *gunBtn1->object();
    auto& tw = eng::tweens(world());
    // Cancelling and resetting the scale makes each beat start from the rest size, even if the
    // last one was cut short.
    tw.cancel(card);
    card.setLocalScale(kRewardCardRest);
    tw.scale(card, kRewardCardPeak, 0.1f).pingPong(2);
  }
  // Repeats every 1.5 s until KillPulse cancels it.
  invoke("Pulse", 1.5f);
}

void GunShopUI::KillPulse() {
  cancelInvoke("Pulse");
  if (gunBtn1) {
    eng::tweens(world()).cancel(*gunBtn1->object());
    // Back to full size rather than the pulse's rest size.
    gunBtn1->object()->setLocalScale(1.0f);
  }
}

void GunShopUI::describe(eng::Describer& d) {
  d.field("main3D", main3D);
  d.field("bkgd", bkgd);
  d.field("shopClerk", shopClerk);
  d.field("gun0", gun0);
  d.field("gun1", gun1);
  d.field("gunBtn0", gunBtn0);
  d.field("gunBtn1", gunBtn1);
  d.field("noThanksBtn", noThanksBtn);
  d.field("speech", speech);
  d.field("gunStats0", gunStats0);
  d.field("gunStats1", gunStats1);
  d.op("Open", &GunShopUI::Open);
  d.op("PrepareScene", &GunShopUI::PrepareScene);
  d.op("GiveReward", &GunShopUI::GiveReward);
  d.op("NoThanks", &GunShopUI::NoThanks);
  d.op("DelayedNoThanks", &GunShopUI::DelayedNoThanks);
  d.op("ShowCoins", &GunShopUI::ShowCoins);
  d.op("Close", &GunShopUI::Close);
  d.op("Pulse", &GunShopUI::Pulse);
  d.op("KillPulse", &GunShopUI::KillPulse);
}

}  // namespace sr
