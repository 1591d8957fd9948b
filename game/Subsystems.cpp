// The one place every subsystem joins the router: add its rows function here when it joins
// the game, and take its names off the pending lists.
#include "game/Subsystems.h"

#include <array>

namespace sr {

std::span<const SubsystemRows> AllSubsystems() {
  static const std::array kAll{
      CoreRows(), LevelRows(), SurvivorRows(), ScreenRows(), ServiceRows(),
  };
  return kAll;
}

namespace {

// Commands whose screens are still being built: known to the game, routed nowhere yet.
constexpr std::string_view kPendingCommands[] = {
    // city map
    "drive", "tapToPlay", "cityBtn0", "cityBtn1", "cityBtn2", "tutorialSafeHouse", "toggleAim",
    "eliteOk",
    // street-end interludes
    "chooseGun0", "chooseGun1", "gunsNoThanks", "pickJob0", "pickJob1", "fullSafeNo", "storageChest", "storageChestReward", "storageNoThanks",
    // live safe house and armoury menus
    "cashBox", "closeSafeHouse", "upgradeIdle", "gunMenuBtn", "closeGuns", "purchaseVehicle",
    "closeVehicles", "OfferOk", "OfferNo",
    // questions, popups, settings, debug menu
    "saveQuestion0", "saveQuestion1", "okNoAds", "survey0", "survey1", "survey2", "survey3",
    "survey4", "rateYes", "rateNo", "settings", "closeSettings", "sfx", "haptics", "invisDebug",
    "closeDebug", "debugBtn",
};

constexpr std::string_view kPendingRewards[] = {
    "gunShopGun", "pickJob", "maxPeople", "storageReward",     // interludes
    "doubleSpeed", "offer", "offerPost",                       // safe house and offers
};

}  // namespace

std::span<const std::string_view> PendingCommands() { return kPendingCommands; }
std::span<const std::string_view> PendingRewards() { return kPendingRewards; }

}  // namespace sr
