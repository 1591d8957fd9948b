#include "game/city/CityMenus.h"

#include "engine/core/World.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/safehouse/SafeHouseLiveUI.h"

namespace sr {

namespace {
// Each menu and the index of its button in CityUI.cityMenuBtns.
int ButtonOf(CityMenu m) {
  switch (m) {
    case CityMenu::SafeHouse: return CityUI::kSafeHouseBtn;
    case CityMenu::Vehicles: return CityUI::kVehiclesBtn;
    case CityMenu::Guns: return CityUI::kGunsBtn;
  }
  return -1;
}
}  // namespace

bool CityMenuAvailable(const Core& core, CityMenu menu) {
  // The live safe house is a screen of the scene, the two menus are templates.
  switch (menu) {
    case CityMenu::SafeHouse: return static_cast<bool>(core.safeHouseLive);
    case CityMenu::Vehicles: return eng::hasTemplate("VehicleMenu");
    case CityMenu::Guns: return eng::hasTemplate("GunMenu");
  }
  return false;
}

bool CityMenuOpens(const Core& core, CityMenu menu) {
  if (!CityMenuAvailable(core, menu)) return false;
  if (menu == CityMenu::Guns) return true;
  const CityUI* ui = core.cityUI.get();
  const CityMenuBtn* btn = ui ? ui->MenuBtn(ButtonOf(menu)) : nullptr;
  return !(btn && btn->IsLocked());
}

void OpenCityMenu(Core& core, CityMenu menu) {
  switch (menu) {
    case CityMenu::Guns: core.OpenGunMenu(); break;
    case CityMenu::Vehicles: core.OpenVehicleMenu(); break;
    case CityMenu::SafeHouse:
      if (SafeHouseLiveUI* s = Need(core.safeHouseLive, "core.safeHouseLive")) s->Open();
      break;
  }
}

}  // namespace sr
