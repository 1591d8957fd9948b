#include "game/city/CityMenus.h"

#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

namespace {

struct MenuScreen {
  const char* templateName;  // null: not a template
  const char* typeName;
  int button;  // its CityUI.cityMenuBtns index
};
constexpr MenuScreen kScreens[] = {
    {nullptr, "SafeHouseLiveUI", CityUI::kSafeHouseBtn},
    {"VehicleMenu", "VehicleMenu", CityUI::kVehiclesBtn},
    {"GunMenu", "GunsMenu", CityUI::kGunsBtn},
};
const MenuScreen& ScreenOf(CityMenu m) { return kScreens[static_cast<int>(m)]; }

// The menu component on a freshly made screen, found by its type name.
eng::Component* FindByType(eng::Object& o, const char* type) {
  for (auto& c : o.components())
    if (c && c->alive() && std::string_view(c->typeName()) == type) return c.get();
  return nullptr;
}

}  // namespace

bool CityMenuAvailable(const Core& core, CityMenu menu) {
  // The live safe house is a screen of the scene, the two menus are templates.
  if (menu == CityMenu::SafeHouse) return static_cast<bool>(core.safeHouseLive);
  return eng::hasTemplate(ScreenOf(menu).templateName);
}

bool CityMenuOpens(const Core& core, CityMenu menu) {
  if (!CityMenuAvailable(core, menu)) return false;
  if (menu == CityMenu::Guns) return true;
  const CityUI* ui = core.cityUI.get();
  const CityMenuBtn* btn = ui ? ui->MenuBtn(ScreenOf(menu).button) : nullptr;
  return !(btn && btn->IsLocked());
}

void OpenCityMenu(Core& core, CityMenu menu) {
  const MenuScreen& s = ScreenOf(menu);
  if (!s.templateName) {
    ReportMissing("core.safeHouseLive (its Open)");
    return;
  }
  MainUI* hud = Need(core.mainUI, "core.mainUI");
  if (!hud) return;
  eng::Object* o = core.Instant(s.templateName, hud->object(), eng::vec3(0), eng::vec3(1), eng::vec3(0));
  eng::Component* screen = o ? FindByType(*o, s.typeName) : nullptr;
  const eng::Operation* open = screen ? screen->findOperation("Open") : nullptr;
  if (!open) {
    ReportMissing(std::string(s.templateName) + " (its " + s.typeName + ".Open)");
    return;
  }
  open->fn(*screen);
}

}  // namespace sr
