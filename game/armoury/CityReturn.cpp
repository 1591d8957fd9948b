/*
 * Switches the city map and the city screen on or off together and passes requests on to the
 * screen. Each is looked up separately, so if one is missing the other is still switched.
 */
#include "game/armoury/CityReturn.h"

#include "game/city/City.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

namespace {
void ShowCity(Core& core, bool on) {
  if (City* c = Need(core.city, "core.city")) c->object()->setActive(on);
  if (CityUI* ui = Need(core.cityUI, "core.cityUI")) ui->object()->setActive(on);
}
}  // namespace

void HideCity(Core& core) { ShowCity(core, false); }

void ReturnToCity(Core& core) {
  // Done before the screen is switched back on, so the old badges do not reappear with it.
  if (CityUI* ui = Need(core.cityUI, "core.cityUI")) ui->KillNew();
  ShowCity(core, true);
}

void PlayFromCity(Core& core) {
  if (CityUI* ui = Need(core.cityUI, "core.cityUI")) ui->PlaySelected();
}

void RefreshCityVehicle(Core& core) {
  if (CityUI* ui = Need(core.cityUI, "core.cityUI")) ui->RefreshVehicle();
}

}  // namespace sr
