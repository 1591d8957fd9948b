/*
 * Runs the vehicles menu: shows the current vehicle over a moving road, fills two slots and sells
 * the second vehicle. RefreshScreen derives all models from the save record, so Open and
 * PurchaseVehicle both call it after their own changes. OpenVehicleMenu creates the menu from a
 * template and opens it.
 */
#include "game/armoury/VehicleMenu.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/World.h"
#include "game/armoury/CityReturn.h"
#include "game/armoury/Vehicle.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/services/GA.h"

namespace sr {

void VehicleMenuBtn::SetVehicle(int _id) {
  if (vehicle) world().destroy(vehicle.get());
  // Cleared because neither the coming-soon branch nor a failed build leaves a model to point at.
  vehicle = nullptr;
  if (comingSoon) comingSoon->setActive(false);
  if (_id == kComingSoon) {
    if (comingSoon) comingSoon->setActive(true);
    return;
  }
  if (VehicleBase* v = BuildVehicleModel(*object(), _id, vehicleRef.get())) vehicle = v->object();
}

void VehicleMenu::Open() {
  SaveData& save = pd::saveData();
  if (save.firstVehicleMenu == 0) {
    GA::LogCustom("FirstVehicleMenuEnter");
    save.firstVehicleMenu = 1;
    pd::save();
  }
  object()->setActive(true);
  if (gv::core) HideCity(*gv::core);
  RefreshScreen();
  // The grey cover is also the lock of the purchase: PurchaseVehicle returns while it is active.
  if (purchaseGrey) purchaseGrey->setActive(save.currentVehicle > 0);
  purchaseCost = kSecondVehicleCost;
  if (purchaseTxt) purchaseTxt->text = fmt::format("${}", kSecondVehicleCost);
}

// With vehicle 0 the slots show 0 and 1 and the buy button is visible. With vehicle 1 they show 1
// and the coming-soon badge, and the button is hidden. The old large model is destroyed first, so
// repeated calls do not stack models.
void VehicleMenu::RefreshScreen() {
  const int32_t current = pd::saveData().currentVehicle;
  if (selectedVehicle) world().destroy(selectedVehicle->object());
  selectedVehicle = BuildVehicleModel(*object(), current, vehicleRef.get());
  VehicleMenuBtn* b0 = Need(btn0, "vehicleMenu.btn0");
  VehicleMenuBtn* b1 = Need(btn1, "vehicleMenu.btn1");
  if (b0) b0->SetVehicle(current == 0 ? 0 : 1);
  if (b1) b1->SetVehicle(current == 0 ? 1 : VehicleMenuBtn::kComingSoon);
  if (purchaseBtn) purchaseBtn->setActive(current != 1);
}

// Buys the next vehicle if the cover is off and the gold suffices. At a cost of 2000, 1999 gold
// changes nothing and 2500 leaves 500.
void VehicleMenu::PurchaseVehicle() {
  if (purchaseGrey && purchaseGrey->activeSelf()) return;
  SaveData& save = pd::saveData();
  if (save.gold < purchaseCost) return;
  save.gold -= purchaseCost;
  save.currentVehicle += 1;
  // Must follow the change of currentVehicle, which it reads to choose the models and hide the
  // button.
  RefreshScreen();
  pd::save();
  if (exploder) exploder->play();
  if (gv::core) gv::core->UpdateCoins();
}

// The map car is rebuilt on the way out, since a purchase here may have changed the current
// vehicle.
void VehicleMenu::Close() {
  if (gv::core) ReturnToCity(*gv::core);
  object()->setActive(false);
  if (gv::core) RefreshCityVehicle(*gv::core);
}

void VehicleMenu::Pulse() { StandardPulse(*this, pulser.get()); }
void VehicleMenu::KillPulse() { KillStandardPulse(*this, pulser.get()); }

// Moves the road left and jumps it back to make an endless strip. From 0.452 to -0.43 is 0.882, so
// at 0.007 a frame one pass takes about 126 frames.
void VehicleMenu::update(float) {
  eng::Object* road = chunk0.get();
  if (!road) return;
  eng::vec3 p = road->localPosition();
  p.x -= kRoadStep;
  if (p.x < kRoadWrapBelow) p.x = kRoadWrapTo;
  road->setLocalPosition(p);
}

void VehicleMenu::describe(eng::Describer& d) {
  d.field("pulser", pulser);
  d.field("selectedVehicle", selectedVehicle);
  d.field("chunk0", chunk0);
  d.field("vehicleRef", vehicleRef);
  d.field("btn0", btn0);
  d.field("btn1", btn1);
  d.field("purchaseBtn", purchaseBtn);
  d.field("purchaseTxt", purchaseTxt);
  d.field("purchaseGrey", purchaseGrey);
  d.field("exploder", exploder);
  d.field("purchaseCost", purchaseCost);
  d.op("Open", &VehicleMenu::Open);
  d.op("RefreshScreen", &VehicleMenu::RefreshScreen);
  d.op("PurchaseVehicle", &VehicleMenu::PurchaseVehicle);
  d.op("Close", &VehicleMenu::Close);
  d.op("Pulse", &VehicleMenu::Pulse);
  d.op("KillPulse", &VehicleMenu::KillPulse);
}

VehicleMenu* OpenVehicleMenu(Core& core) {
  MainUI* ui = Need(core.mainUI, "core.mainUI");
  if (!ui) return nullptr;
  eng::Object* o = core.Instant("VehicleMenu", ui->object(), eng::vec3(0), eng::vec3(1), eng::vec3(0));
  VehicleMenu* menu = o ? o->get<VehicleMenu>() : nullptr;
  // Also set when the template gave no menu, so the core then holds null rather than an earlier
  // menu.
  core.vehicleMenu = menu;
  if (Need(menu, "the \"VehicleMenu\" template")) menu->Open();
  return menu;
}

}  // namespace sr
