// The one place every subsystem joins the router: add its rows function here when it joins
// the game, and take its names off the pending lists.
#include "game/Subsystems.h"

#include <array>

namespace sr {

std::span<const SubsystemRows> AllSubsystems() {
  static const std::array kAll{
      CoreRows(), LevelRows(), SurvivorRows(), ScreenRows(), ServiceRows(), GunShopRows(), InterludeRows(),
      CityRows(), ArmouryRows(), SafeHouseLiveRows(),
  };
  return kAll;
}

namespace {

// Commands whose screens are still being built: known to the game, routed nowhere yet.
constexpr std::string_view kPendingCommands[] = {
    // questions, popups, settings, debug menu
    "saveQuestion0", "saveQuestion1", "okNoAds", "survey0", "survey1", "survey2", "survey3",
    "survey4", "rateYes", "rateNo", "settings", "closeSettings", "sfx", "haptics", "invisDebug",
    "closeDebug", "debugBtn",
};

// Collaborators whose screens or level parts are still being built: the scene leaves them
// unset, and the steps that call them are skipped with a warning (Awaiting in Wiring.h).
constexpr std::string_view kPendingFields[] = {
    // popups and level parts
    "core.spawn",
    // popups, offers, questions, settings, rating, tutorial and the debug menu
    "core.saveQuestion", "core.noRewards",
    "core.settingsPopup", "core.ratePopup", "core.goog", "core.survey", "core.tutorialManager",
    "core.debugMenu",
};

}  // namespace

std::span<const std::string_view> PendingFields() { return kPendingFields; }
std::span<const std::string_view> PendingCommands() { return kPendingCommands; }
// Every reward type has its receiver.
std::span<const std::string_view> PendingRewards() { return {}; }

}  // namespace sr
