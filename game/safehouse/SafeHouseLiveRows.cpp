// The live safe house's presses and its rewarded double speed.
#include "game/Subsystems.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/safehouse/UpgradeIdleBtn.h"

namespace sr {

namespace {

UpgradeIdleBtn* PressedUpgrade(ButtonCore* b) {
  if (!b) return nullptr;
  if (auto* u = b->object()->get<UpgradeIdleBtn>()) return u;
  eng::Object* parent = b->object()->parent();
  return parent ? parent->get<UpgradeIdleBtn>() : nullptr;
}

constexpr CommandRow kCommands[] = {
    // An empty box is not collected.
    {Press::Click, "cashBox",
     [](Core& c, ButtonCore*) {
       if (pd::saveData().cashBoxCash == 0) return;
       Haptic();
       if (SafeHouseLiveUI* s = Need(c.safeHouseLive, "core.safeHouseLive")) s->CollectCash();
     }},
    {Press::Click, "closeSafeHouse",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (SafeHouseLiveUI* s = Need(c.safeHouseLive, "core.safeHouseLive")) s->Close();
     }},
    // An upgrade the player cannot afford shows its badge and ignores the press.
    {Press::Click, "upgradeIdle",
     [](Core& c, ButtonCore* b) {
       UpgradeIdleBtn* u = Need(PressedUpgrade(b), "the pressed button's UpgradeIdleBtn");
       if (!u || (u->unavailable && u->unavailable->activeSelf())) return;
       Haptic();
       if (SafeHouseLiveUI* s = Need(c.safeHouseLive, "core.safeHouseLive")) s->PurchaseUpgrade(u->_id);
     }},
};

constexpr RewardRow kRewards[] = {
    {"doubleSpeed",
     [](Core& c) {
       if (SafeHouseLiveUI* s = Need(c.safeHouseLive, "core.safeHouseLive")) s->GiveReward();
     }},
};

}  // namespace

SubsystemRows SafeHouseLiveRows() { return {"safehouse-live", kCommands, kRewards}; }

}  // namespace sr
