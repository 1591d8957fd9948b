// The armoury's presses: the guns menu, the vehicles menu and the laser offer.
#include "engine/core/World.h"
#include "game/Subsystems.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/screens/OfferPopup.h"

namespace sr {

namespace {

// Goes up one level from the pressed button, because GunMenuBtn sits on the button's parent
// object. Gives null for no button, no parent or a parent without that component.
GunMenuBtn* PressedGun(ButtonCore* b) {
  eng::Object* parent = b ? b->object()->parent() : nullptr;
  return parent ? parent->get<GunMenuBtn>() : nullptr;
}

constexpr CommandRow kCommands[] = {
    {Press::Click, "gunMenuBtn",
     [](Core& c, ButtonCore* b) {
       Haptic();
       GunsMenu* menu = Need(c.gunMenu, "core.gunMenu");
       // Both lookups are made before either is tested, so a press with both missing goes through
       // both Need calls.
       GunMenuBtn* gun = Need(PressedGun(b), "the pressed gun's GunMenuBtn");
       if (menu && gun) menu->SelectGun(gun->myID, false);
     }},
    {Press::Click, "closeGuns",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (GunsMenu* menu = Need(c.gunMenu, "core.gunMenu")) {
         menu->Close();
         // Close has to come first, while the menu is still alive; destroying its object takes the
         // menu component with it.
         c.world().destroy(menu->object());
       }
     }},
    {Press::Click, "purchaseVehicle",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (VehicleMenu* menu = Need(c.vehicleMenu, "core.vehicleMenu")) menu->PurchaseVehicle();
     }},
    {Press::Click, "closeVehicles",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (VehicleMenu* menu = Need(c.vehicleMenu, "core.vehicleMenu")) {
         menu->Close();
         c.world().destroy(menu->object());
       }
     }},
    {Press::Click, "OfferOk",
     [](Core& c, ButtonCore*) {
       Haptic();
       OfferPopup* offer = Need(c.offer, "core.offer");
       Ads* ads = Need(c.adsRef, "core.adsRef");
       // The string is the reward's name and must match a row in kRewards below. Both names lend
       // the laser, so isPre changes only which name the ad is shown under.
       if (offer && ads) ads->ShowReward(offer->isPre ? "offer" : "offerPost");
     }},
    {Press::Click, "OfferNo",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (OfferPopup* offer = Need(c.offer, "core.offer")) offer->NoThanks();
     }},
};

// Shared by both offer rewards. With no offer set, the reward does nothing.
void LendLaser(Core& c) {
  if (OfferPopup* offer = Need(c.offer, "core.offer")) offer->UseItem();
}

constexpr RewardRow kRewards[] = {
    {"offer", LendLaser},
    {"offerPost", LendLaser},
};

}  // namespace

// The tables are constants with static storage, so they outlive whatever holds the returned rows.
SubsystemRows ArmouryRows() { return {"armoury", kCommands, kRewards}; }

}  // namespace sr
