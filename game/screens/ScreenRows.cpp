// The screens between levels: second chance, next level and the home screen's choice.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/level/LevelRunner.h"
#include "game/screens/Retry.h"
#include "game/screens/Treasure.h"

namespace sr {

namespace {
// Buttons that offer a reward pay nothing themselves: they pass a placement name to ShowReward,
// and the payout for a name sits in kRewards. For example, retryRewardYes asks for "retryGrab",
// and the row of that name calls GiveReward. The two strings must stay equal.
constexpr CommandRow kCommands[] = {
    {Press::Click, "retryRewardYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* a = Need(c.adsRef, "core.adsRef")) a->ShowReward("retryGrab");
     }},
    {Press::Click, "retryRewardNoThanks",
     [](Core& c, ButtonCore*) {
       Haptic();
       // Takes the same route as the timeout, so the level learns of the loss; Close alone would
       // only hide the screen.
       if (auto* r = Need(c.retryReward, "core.retryReward")) r->EndRewardTimer();
     }},
    {Press::Click, "next",
     [](Core& c, ButtonCore*) {
       Haptic();
       c.AutoNext();
       if (auto* p = Need(c.nextPopup, "core.nextPopup")) p->Close();
     }},
    // The treasure chest and the full safe house both offer their bonus as a rewarded action.
    {Press::Click, "TreasureOpen",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* a = Need(c.adsRef, "core.adsRef")) a->ShowReward("bossChest");
     }},
    {Press::Click, "TreasureNoThanks",
     [](Core& c, ButtonCore*) {
       Haptic();
       // Declining goes straight to the level and never opens the chest.
       if (auto* lr = Need(c.levelRunner, "core.levelRunner")) lr->EndTreasureNo();
     }},
    {Press::Click, "fullSafeYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* a = Need(c.adsRef, "core.adsRef")) a->ShowReward("maxPeople");
     }},
    // The choice gives no pulse.
    {Press::Click, "homeChoice0",
     [](Core& c, ButtonCore*) {
       if (auto* h = Need(c.home, "core.home")) h->SelectLeft();
     }},
    {Press::Click, "homeChoice1",
     [](Core& c, ButtonCore*) {
       if (auto* h = Need(c.home, "core.home")) h->SelectRight();
     }},
};

// Rows are keyed by placement name and run the payout, separate from the click that asked for it.
constexpr RewardRow kRewards[] = {
    {"retryGrab",
     [](Core& c) {
       if (auto* r = Need(c.retryReward, "core.retryReward")) r->GiveReward();
     }},
    {"bossChest",
     [](Core& c) {
       // The chest belongs to the level, so both references are checked before it opens.
       if (auto* lr = Need(c.levelRunner, "core.levelRunner"))
         if (auto* t = Need(lr->treasure, "levelRunner.treasure")) t->Open();
     }},
    {"savePersonReward",
     [](Core& c) {
       if (auto* h = Need(c.home, "core.home")) h->GiveReward();
     }},
};
}  // namespace

// Hands over both tables together, clicks first and rewards second.
SubsystemRows ScreenRows() { return {"screens", kCommands, kRewards}; }

}  // namespace sr
