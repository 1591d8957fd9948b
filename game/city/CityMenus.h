#pragma once
// The three screens the city screen's menu buttons open: the guns menu, the vehicles menu and
// the live safe house. A screen that is not part of the game yet is shown as locked, so its
// button is never a dead one.
namespace sr {

class Core;

enum class CityMenu { SafeHouse, Vehicles, Guns };

// The menu's screen is in the game.
bool CityMenuAvailable(const Core& core, CityMenu menu);
// The menu button's command would open its screen: the screen is there and the button's lock
// badge is hidden (the guns menu has no unlock rule).
bool CityMenuOpens(const Core& core, CityMenu menu);
// Opens the screen (the caller has checked CityMenuOpens).
void OpenCityMenu(Core& core, CityMenu menu);

}  // namespace sr
