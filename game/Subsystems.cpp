// The one place every subsystem joins the router: add its rows function here when it joins
// the game, and take its names off the pending lists.
#include "game/Subsystems.h"

#include <array>

namespace sr {

std::span<const SubsystemRows> AllSubsystems() {
  static const std::array kAll{
      CoreRows(), LevelRows(), SurvivorRows(), ScreenRows(), ServiceRows(), GunShopRows(), InterludeRows(),
      CityRows(), ArmouryRows(), SafeHouseLiveRows(),
      QuestionRows(), PopupRows(), SettingsRows(),
  };
  return kAll;
}

namespace {

// Commands whose screens are still being built: known to the game, routed nowhere yet.
constexpr std::string_view kPendingCommands[] = {
    // boss street
    "TreasureNoThanks",
};

constexpr std::string_view kPendingRewards[] = {
    "bossChest",                                               // boss street
};

// Collaborators whose screens or level parts are still being built: the scene leaves them
// unset, and the steps that call them are skipped with a warning (Awaiting in Wiring.h).
constexpr std::string_view kPendingFields[] = {
    // boss street
    "core.mainUI.bossMeter", "core.mainUI.treasure", "core.levelRunner.BossIntro",
    "core.levelRunner.BossFight",
};

}  // namespace

std::span<const std::string_view> PendingFields() { return kPendingFields; }
std::span<const std::string_view> PendingCommands() { return kPendingCommands; }
std::span<const std::string_view> PendingRewards() { return kPendingRewards; }

}  // namespace sr
