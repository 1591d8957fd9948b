// The city map's commands: the drive, the next street, the three menu buttons, the safe-house
// hint, the auto-aim switch and the elite notice.
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "game/Subsystems.h"
#include "game/city/City.h"
#include "game/city/CityMenus.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/screens/ElitePopup.h"

namespace sr {

namespace {

CityUI* UI(Core& c) { return Need(c.cityUI, "core.cityUI"); }

constexpr CommandRow kCommands[] = {
    // On press-down, and no pulse: the car drives on by itself from here.
    {Press::Down, "drive",
     [](Core& c, ButtonCore*) {
       City* city = Need(c.city, "core.city");
       if (!city) return;
       city->driving = true;
       if (city->vehicle) city->vehicle->isDriving = true;
       if (CityUI* ui = UI(c)) ui->DriveDown();
     }},
    {Press::Click, "tapToPlay",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (CityUI* ui = UI(c)) ui->PlaySelected();
     }},
    {Press::Click, "cityBtn0",
     [](Core& c, ButtonCore*) {
       if (!CityMenuOpens(c, CityMenu::Guns)) return;
       Haptic();
       OpenCityMenu(c, CityMenu::Guns);
     }},
    // A locked button gives no pulse and does nothing.
    {Press::Click, "cityBtn1",
     [](Core& c, ButtonCore*) {
       if (!CityMenuOpens(c, CityMenu::Vehicles)) return;
       Haptic();
       OpenCityMenu(c, CityMenu::Vehicles);
     }},
    {Press::Click, "cityBtn2",
     [](Core& c, ButtonCore*) {
       if (!CityMenuOpens(c, CityMenu::SafeHouse)) return;
       Haptic();
       if (CityUI* ui = UI(c)) ui->TutorialClose();
       OpenCityMenu(c, CityMenu::SafeHouse);
     }},
    {Press::Click, "tutorialSafeHouse",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (CityUI* ui = UI(c)) ui->TutorialClose();
     }},
    {Press::Click, "toggleAim",
     [](Core& c, ButtonCore*) {
       Haptic();
       CityUI* ui = UI(c);
       if (AutoAimToggle* t = ui ? Need(ui->autoAim, "core.cityUI.autoAim") : nullptr) t->ToggleAim();
     }},
    {Press::Click, "eliteOk",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (ElitePopup* e = Need(c.elite, "core.elite")) e->Close();
     }},
};

}  // namespace

SubsystemRows CityRows() { return {"city", kCommands, {}}; }

}  // namespace sr
