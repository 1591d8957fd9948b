#pragma once
// The city screen's menus (guns, vehicles, the live safe house) cover the city map and its
// screen while open and hand back to them when they close.
namespace sr {

class Core;

// Hides the city map and the city screen.
void HideCity(Core& core);
// Shows them again; the screen's "new" badges are cleared first (CityUI.KillNew).
void ReturnToCity(Core& core);
// The next street from the city screen (CityUI.PlaySelected).
void PlayFromCity(Core& core);
// The map car takes the selected vehicle (CityUI.RefreshVehicle).
void RefreshCityVehicle(Core& core);

}  // namespace sr
