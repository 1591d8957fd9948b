// The gun shop at a street's end: its two offers, its way out and its rewarded gun.
#include "game/Subsystems.h"
#include "game/armoury/GunShopUI.h"
#include "game/core/Core.h"

namespace sr {

namespace {
constexpr CommandRow kCommands[] = {
    {Press::Click, "chooseGun0",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.gunShop, "core.gunShop")) s->ChooseGun(0);
     }},
    {Press::Click, "chooseGun1",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.gunShop, "core.gunShop")) s->ChooseGun(1);
     }},
    {Press::Click, "gunsNoThanks",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.gunShop, "core.gunShop")) s->NoThanks();
     }},
};

constexpr RewardRow kRewards[] = {
    {"gunShopGun",
     [](Core& c) {
       if (auto* s = Need(c.gunShop, "core.gunShop")) s->GiveReward();
     }},
};
}  // namespace

SubsystemRows GunShopRows() { return {"gun shop", kCommands, kRewards}; }

}  // namespace sr
