#include "game/armoury/CityReturn.h"

#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

// The city map and its screen are not part of this scene yet: each call names what it misses.
void HideCity(Core& core) {
  Need(core.city, "core.city");
  Need(core.cityUI, "core.cityUI");
}

void ReturnToCity(Core& core) {
  Need(core.city, "core.city");
  Need(core.cityUI, "core.cityUI");
}

void PlayFromCity(Core& core) {
  // Without the city screen, play still goes on.
  if (!Need(core.cityUI, "core.cityUI")) core.PlayNextLevel();
}

void RefreshCityVehicle(Core& core) { Need(core.cityUI, "core.cityUI"); }

}  // namespace sr
