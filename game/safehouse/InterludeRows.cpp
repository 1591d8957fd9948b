// The safe-house hiring and the storage room at a street's end.
#include <spdlog/spdlog.h>

#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/safehouse/ChestBtn.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"
#include "game/screens/FullSafePopup.h"

namespace sr {

namespace {
// The crate a press belongs to: the ChestBtn on the parent of the pressed area.
void PressCrate(Core& c, ButtonCore* b) {
  Haptic();
  ChestBtn* chest = b && b->object()->parent() ? b->object()->parent()->get<ChestBtn>() : nullptr;
  if (!chest) {
    spdlog::error("storage: the pressed crate has no ChestBtn on its parent");
    return;
  }
  // The screen is told the rawID, not the prize number in myID.
  if (auto* s = Need(c.storageShop, "core.storageShop")) s->SelectedChest(chest->rawID);
}

// Both crate commands lead to PressCrate. The lambdas capture nothing, so a row finds its screen
// through Core at the moment of the press.
constexpr CommandRow kCommands[] = {
    {Press::Click, "pickJob0",
     [](Core& c, ButtonCore*) {
       auto* s = Need(c.safeHouse, "core.safeHouse");
       // The gate comes before Haptic, so a press refused by allowSelect gives no feedback.
       if (!s || !s->allowSelect) return;
       Haptic();
       // Nothing is given yet: the job follows through the pickJob row of kRewards, so the two
       // names must match.
       if (auto* a = Need(c.adsRef, "core.adsRef")) a->ShowReward("pickJob");
     }},
    {Press::Click, "pickJob1",
     [](Core& c, ButtonCore*) {
       auto* s = Need(c.safeHouse, "core.safeHouse");
       if (!s || !s->allowSelect) return;
       Haptic();
       // The basic job needs no reward step, so it is given within the press itself.
       s->GiveBasic();
     }},
    {Press::Click, "fullSafeNo",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* p = Need(c.fullSafe, "core.fullSafe")) p->NoReward();
     }},
    {Press::Click, "storageChest", PressCrate},
    {Press::Click, "storageChestReward", PressCrate},
    {Press::Click, "storageNoThanks",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.storageShop, "core.storageShop")) s->NoThanksSelected();
     }},
};

// These rows are keyed by reward name, not by button, and each ends in the GiveReward of its own
// screen.
constexpr RewardRow kRewards[] = {
    {"pickJob",
     [](Core& c) {
       if (auto* s = Need(c.safeHouse, "core.safeHouse")) s->GiveReward();
     }},
    {"maxPeople",
     [](Core& c) {
       if (auto* p = Need(c.fullSafe, "core.fullSafe")) p->GiveReward();
     }},
    {"storageReward",
     [](Core& c) {
       if (auto* s = Need(c.storageShop, "core.storageShop")) s->GiveReward();
     }},
};
}  // namespace

// Both tables have static storage, so the rows stay valid after this returns even if SubsystemRows
// only refers to them.
SubsystemRows InterludeRows() { return {"interludes", kCommands, kRewards}; }

}  // namespace sr
