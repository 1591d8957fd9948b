#include "game/armoury/CityReturn.h"

#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

// The city map and its screen are still being built: each step names what it waits for.
void HideCity(Core&) {
  Awaiting("core.city", "City hidden under a menu");
  Awaiting("core.cityUI", "CityUI hidden under a menu");
}

void ReturnToCity(Core&) {
  Awaiting("core.cityUI", "CityUI.KillNew");
  Awaiting("core.city", "City shown again");
  Awaiting("core.cityUI", "CityUI shown again");
}

void PlayFromCity(Core& core) {
  // Without the city screen, play still goes on.
  Awaiting("core.cityUI", "CityUI.PlaySelected");
  core.PlayNextLevel();
}

void RefreshCityVehicle(Core&) { Awaiting("core.cityUI", "CityUI.RefreshVehicle"); }

}  // namespace sr
