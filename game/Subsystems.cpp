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


// Every command, reward type and collaborator of the game is in: nothing is pending.
std::span<const std::string_view> PendingFields() { return {}; }
std::span<const std::string_view> PendingCommands() { return {}; }
std::span<const std::string_view> PendingRewards() { return {}; }

}  // namespace sr
