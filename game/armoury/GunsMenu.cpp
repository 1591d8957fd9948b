/*
 * Runs the guns menu of the city screen. OpenGunMenu builds it from a template and calls Open,
 * which collects the buttons, refreshes them and selects the saved gun. SelectGun then does the
 * rest: a new gun updates the display and the save record, while the current gun pressed again
 * closes the menu and starts play. GunBtn is a separate price tag that shows one of its models.
 */
#include "game/armoury/GunsMenu.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/World.h"
#include "game/armoury/CityReturn.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunList.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/services/GA.h"

namespace sr {

namespace {
constexpr const char* kGreen = "2FFF00";
constexpr const char* kOrange = "FF9200";
constexpr const char* kRed = "FF0007";

void Paint(eng::Text* t, const char* hex) {
  if (t && hex) t->color = Util::GetColor(hex, 1);
}
}  // namespace

// The answer of SetEnableState decides whether the press area exists on screen, so a gun that is
// not owned shows its model but takes no presses.
void GunMenuBtn::SetDetails() {
  GunContainer* c = Need(gunContainer, "gunMenuBtn.gunContainer");
  if (!c) return;
  c->SetGun(myID);
  const bool owned = c->SetEnableState(myID);
  if (btnHit) btnHit->setActive(owned);
}

void GunMenuBtn::SetSelected(bool _on) {
  if (highlight) highlight->setActive(_on);
}

void GunsMenu::Open() {
  SaveData& save = pd::saveData();
  // The flag is saved at once, so the event is logged a single time per save record, even if the
  // game ends while the menu is open.
  if (save.firstGunMenu == 0) {
    GA::LogCustom("FirstGunMenuEnter");
    save.firstGunMenu = 1;
    pd::save();
  }
  object()->setActive(true);
  if (gv::core) HideCity(*gv::core);
  if (gunsDisplay.empty()) MakeBtns();
  for (auto& b : gunsDisplay)
    if (b) b->SetDetails();
  // The id passed is the current gun itself, so firstSet must be true; without it SelectGun would
  // take this for a second press and close the menu.
  SelectGun(save.currentGun, true);
}

// Collects the children that carry a GunMenuBtn and skips the others. The list is cleared first,
// so calling this again does not double the buttons.
void GunsMenu::MakeBtns() {
  gunsDisplay.clear();
  if (!Need(gunMenuButtons, "gunMenu.gunMenuButtons")) return;
  for (eng::Object* child : gunMenuButtons->children())
    if (auto* b = child->get<GunMenuBtn>()) gunsDisplay.emplace_back(b);
}

// Shows gun _id and makes it the current one. With firstSet false, the id already in the save
// record means "go" instead: if 4 is current, SelectGun(4) leaves the menu, while SelectGun(5)
// only switches. Ownership is not tested here; SetDetails does that by hiding the press area.
void GunsMenu::SelectGun(int _id, bool firstSet) {
  SaveData& save = pd::saveData();
  if (_id == save.currentGun && !firstSet) {
    Close();
    if (gv::core) PlayFromCity(*gv::core);
    // Nothing reopens this menu: each visit builds a new one from its template.
    world().destroy(object());
    // The menu object has just been destroyed, so nothing below may touch its fields.
    return;
  }
  if (_id < 0 || static_cast<size_t>(_id) >= GunList::guns.size()) return;
  const GunListEntry& gun = GunList::guns[static_cast<size_t>(_id)];
  if (activeGun) activeGun->SetGun(_id);
  if (gunNameTxt) gunNameTxt->text = std::string(gun._name);
  const std::string power = GetPowerString(gun.power);
  if (gunPowerTxt) gunPowerTxt->text = power;
  const std::string speed = GetSpeedString(gun.fireRate);
  if (gunSpeedTxt) gunSpeedTxt->text = speed;
  const std::string ammo = std::to_string(gun.ammo);
  if (gunAmmoTxt) gunAmmoTxt->text = ammo == "9999" ? "-" : ammo;
  // Written only after the range check, so a bad id never reaches the save record.
  save.currentGun = _id;
  for (auto& b : gunsDisplay)
    if (b) b->SetSelected(b->myID == _id);
  pd::save();
}

std::string GunsMenu::GetPowerString(int _id) {
  eng::Text* t = gunPowerTxt.get();
  switch (_id) {
    case 3: Paint(t, kGreen); return "High";
    case 2: Paint(t, kOrange); return "Medium";
    case 1: Paint(t, kRed); return "Low";
    // An unknown power reads "Low" without repainting, so the label still has the colour of the
    // gun shown before.
    default: return "Low";
  }
}

// The checks run from slowest to fastest and each relies on the ones above having failed: 0 is not
// below 0, so it passes on to "Medium". From 4 up the label keeps its colour.
std::string GunsMenu::GetSpeedString(float _id) {
  eng::Text* t = gunSpeedTxt.get();
  if (_id < -3) { Paint(t, kRed); return "Very Slow"; }
  if (_id < 0) { Paint(t, kRed); return "Slow"; }
  if (_id < 2) { Paint(t, kOrange); return "Medium"; }
  if (_id < 3) { Paint(t, kOrange); return "Fast"; }
  if (_id < 4) { Paint(t, kGreen); return "Very Fast"; }
  return "Hyper Fast";
}

// Brings the city back and only hides the menu; destroying it is left to SelectGun.
void GunsMenu::Close() {
  if (gv::core) ReturnToCity(*gv::core);
  object()->setActive(false);
}

void GunsMenu::describe(eng::Describer& d) {
  d.field("gunsDisplay", gunsDisplay);
  d.field("gunMenuButtons", gunMenuButtons);
  d.field("activeGun", activeGun);
  d.field("gunNameTxt", gunNameTxt);
  d.field("gunPowerTxt", gunPowerTxt);
  d.field("gunSpeedTxt", gunSpeedTxt);
  d.field("gunAmmoTxt", gunAmmoTxt);
  d.op("Open", &GunsMenu::Open);
  d.op("MakeBtns", &GunsMenu::MakeBtns);
  d.op("Close", &GunsMenu::Close);
}

// Numbers the models by child order and adds a GunBase where a child has none. The order under
// gunContainer must therefore match the catalogue, because SetDetails uses the same number for
// price and model.
void GunBtn::MakeGuns() {
  gunModels.clear();
  if (!Need(gunContainer, "gunBtn.gunContainer")) return;
  int i = 0;
  for (eng::Object* child : gunContainer->children()) {
    GunBase* g = child->get<GunBase>();
    if (!g) g = child->add<GunBase>();
    g->id = i++;
    gunModels.emplace_back(g);
  }
}

// An id outside the catalogue keeps the last cost; -1, for example, also hides every model, since
// no index equals it.
void GunBtn::SetDetails(int _id) {
  if (gunModels.empty()) MakeGuns();
  if (_id >= 0 && static_cast<size_t>(_id) < GunList::guns.size()) cost = GunList::guns[static_cast<size_t>(_id)].cost;
  if (priceTxt) priceTxt->text = fmt::format("${}", cost);
  for (size_t i = 0; i < gunModels.size(); ++i)
    if (GunBase* g = gunModels[i].get()) g->object()->setActive(static_cast<int>(i) == _id);
}

GunsMenu* OpenGunMenu(Core& core) {
  MainUI* ui = Need(core.mainUI, "core.mainUI");
  if (!ui) return nullptr;
  eng::Object* o = core.Instant("GunMenu", ui->object(), eng::vec3(0), eng::vec3(1), eng::vec3(0));
  GunsMenu* menu = o ? o->get<GunsMenu>() : nullptr;
  // Stored before Open, because the black silhouette material is read through Core.gunMenu while
  // the buttons are being filled.
  core.gunMenu = menu;
  if (Need(menu, "the \"GunMenu\" template")) menu->Open();
  return menu;
}

}  // namespace sr
