/*
 * Runs the offer of extra places and reports the answer to the hiring screen. Open logs the
 * suggestion, starts the pulse and delays the refusal button; GiveReward and NoReward both end in
 * ContinueGive and then Close, so the hiring that was interrupted goes on either way.
 */
#include "game/screens/FullSafePopup.h"

#include <string>

#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

namespace {
SafeHouseUI* Hiring() {
  Core* core = Need(gv::core, "gv.core");
  return core ? Need(core->safeHouse, "core.safeHouse") : nullptr;
}
}  // namespace

void FullSafePopup::Open() {
  GA::LogDesignDirect("Rewarded:maxPeople:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "maxPeople");
  object()->setActive(true);
  if (noThanksBtn) noThanksBtn->setActive(false);
  invoke("ShowNoThanks", 0.5f);
  Pulse();
}

void FullSafePopup::GiveReward() {
  // Raised before ContinueGive(true), so the hiring continues with the larger value: an upgrade1
  // of 2 becomes 7.
  pd::saveData().upgrade1 += kExtraPlaces;
  if (SafeHouseUI* ui = Hiring()) ui->ContinueGive(true);
  Close();
}

void FullSafePopup::NoReward() {
  if (SafeHouseUI* ui = Hiring()) ui->ContinueGive(false);
  Close();
}

void FullSafePopup::ShowNoThanks() {
  if (noThanksBtn) noThanksBtn->setActive(true);
}

void FullSafePopup::Close() {
  KillPulse();
  // An answer within the first half second would otherwise leave the call pending, and it could
  // show the button too early on the next opening.
  cancelInvoke("ShowNoThanks");
  object()->setActive(false);
}

void FullSafePopup::Pulse() { StandardPulse(*this, pulser.get()); }
void FullSafePopup::KillPulse() { KillStandardPulse(*this, pulser.get()); }

void FullSafePopup::describe(eng::Describer& d) {
  d.field("pulser", pulser);
  d.field("noThanksBtn", noThanksBtn);
  d.op("Open", &FullSafePopup::Open);
  d.op("GiveReward", &FullSafePopup::GiveReward);
  d.op("NoReward", &FullSafePopup::NoReward);
  d.op("ShowNoThanks", &FullSafePopup::ShowNoThanks);
  d.op("Close", &FullSafePopup::Close);
  d.op("Pulse", &FullSafePopup::Pulse);
  d.op("KillPulse", &FullSafePopup::KillPulse);
}

}  // namespace sr
