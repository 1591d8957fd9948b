// The bot's side of the armoury and the live safe house. It answers the laser offer once both
// buttons are up (taking it, keeping it, letting it go, in turn); once per street it visits a menu of the
// city screen in turn: in the safe house it collects a full box and buys an upgrade it can
// afford, in the guns menu it switches to another owned gun and plays on it, in the garage it
// buys the second vehicle when it has the money.
#include <spdlog/spdlog.h>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "game/armoury/GunList.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/city/CityMenus.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/safehouse/UpgradeIdleBtn.h"
#include "game/screens/OfferPopup.h"

namespace sr {

namespace {
bool Shown(const eng::Component* c) { return c && c->object()->activeInHierarchy(); }
bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
// Frames the bot lingers in a menu before it leaves, as a person looks around.
constexpr int kLookFrames = 90;
}  // namespace

bool AutoPlayer::TapObject(const eng::Object* o) {
  if (!Shown(o)) return false;
  const eng::vec3 p = eng::Canvas::screenPoint(*o);
  const eng::vec2 at(p.x, p.y);
  // Only what a finger would reach there: a popup over it takes the touch.
  if (world_.system<eng::UiInput>().handlerObjectAt(at) != o) return false;
  console_.handle({{"cmd", "pointer"}, {"event", "down"}, {"x", at.x}, {"y", at.y}});
  console_.handle({{"cmd", "pointer"}, {"event", "up"}, {"x", at.x}, {"y", at.y}});
  return true;
}

bool AutoPlayer::Armoury() {
  Core* core = gv::core.get();
  if (!core) return false;
  SaveData& save = pd::saveData();
  // While one of these screens is up the bot is busy with it, also between its presses.
  // Just after a city-screen press the menu is still on its way.
  const bool busy = Shown(core->offer.get()) || Shown(core->safeHouseLive.get()) || Shown(core->gunMenu.get()) ||
                    Shown(core->vehicleMenu.get()) || world_.frameCount() < menuOpening_;
  if (armouryCooldown_ > 0) {
    --armouryCooldown_;
    return busy;
  }

  // The offer: answered once the decline button has come up.
  if (OfferPopup* offer = core->offer.get(); Shown(offer)) {
    if (!Shown(offer->noThanksBtn.get())) return true;
    // Take it, keep it, then let it go: every answer of the lending cycle comes up.
    const char* answer = offers_++ % 3 != 2 ? "OfferOk" : "OfferNo";
    Release();
    if (Button("click", answer)) spdlog::info("autoplay: answered the laser offer with \"{}\"", answer);
    armouryCooldown_ = 20;
    return true;
  }

  // The live safe house: collect, upgrade, leave.
  if (SafeHouseLiveUI* house = core->safeHouseLive.get(); Shown(house)) {
    armouryCooldown_ = 15;
    if (menuSteps_ == 0) {  // a look around first
      ++menuSteps_;
      return true;
    }
    if (save.cashBoxCash > 0 && Shown(house->collectBtn.get()) && Button("click", "cashBox")) {
      spdlog::info("autoplay: collected the cash box");
      return true;
    }
    if (menuSteps_++ == 2)
      for (auto& b : house->upgradeBtns)
        if (b && b->_id != UpgradeIdleBtn::kDoubleSpeed && !Shown(b->unavailable.get())) {
          spdlog::info("autoplay: bought safe-house upgrade {}", b->_id);
          TapObject(b->object());
          return true;
        }
    if (menuSteps_ * 15 > kLookFrames) Button("click", "closeSafeHouse");
    return true;
  }

  // The guns menu: another owned gun, then that gun again to play.
  if (GunsMenu* guns = core->gunMenu.get(); Shown(guns)) {
    armouryCooldown_ = 20;
    if (menuSteps_ == 0) {
      ++menuSteps_;
      return true;
    }
    if (menuSteps_++ == 1) {
      // The fastest-firing other gun it owns, as a player trying out a new gun would.
      const GunMenuBtn* best = nullptr;
      for (auto& b : guns->gunsDisplay)
        if (b && b->myID != save.currentGun && Shown(b->btnHit.get()) &&
            (!best || GunList::guns[static_cast<size_t>(b->myID)].fireRate >
                          GunList::guns[static_cast<size_t>(best->myID)].fireRate))
          best = b.get();
      if (best) {
        spdlog::info("autoplay: switched to gun {}", best->myID);
        TapObject(best->btnHit.get());
        return true;
      }
    }
    for (auto& b : guns->gunsDisplay)
      if (b && b->myID == save.currentGun && TapObject(b->btnHit.get())) return true;
    Button("click", "closeGuns");
    return true;
  }

  // The garage: the second vehicle when it can be paid.
  if (VehicleMenu* garage = core->vehicleMenu.get(); Shown(garage)) {
    armouryCooldown_ = 20;
    if (menuSteps_ == 0) {
      ++menuSteps_;
      return true;
    }
    if (menuSteps_++ == 1 && Shown(garage->purchaseBtn.get()) && !Shown(garage->purchaseGrey.get()) &&
        save.gold >= garage->purchaseCost && Button("click", "purchaseVehicle")) {
      spdlog::info("autoplay: bought the second vehicle");
      return true;
    }
    if (menuSteps_ * 20 > kLookFrames) Button("click", "closeVehicles");
    return true;
  }

  // The city screen: one menu per street, in turn among those whose lock is off; the garage
  // first once the second vehicle can be paid.
  if (visitedStreet_ != save.totalStreetCount) {
    struct Menu {
      CityMenu menu;
      const char* command;
    };
    static constexpr Menu kMenus[] = {
        {CityMenu::SafeHouse, "cityBtn2"}, {CityMenu::Guns, "cityBtn0"}, {CityMenu::Vehicles, "cityBtn1"}};
    const Menu* pick = nullptr;
    if (save.currentVehicle == 0 && save.gold >= VehicleMenu::kSecondVehicleCost &&
        CityMenuOpens(*core, CityMenu::Vehicles))
      pick = &kMenus[2];
    for (int k = 0; k < 3 && !pick; ++k) {
      const Menu& m = kMenus[(cityVisits_ + k) % 3];
      if (CityMenuOpens(*core, m.menu)) pick = &m;
    }
    eng::PointerHandler* button = pick ? world_.system<eng::UiInput>().findMatching(pick->command) : nullptr;
    if (button && TapObject(button->object())) {
      spdlog::info("autoplay: opened \"{}\" from the city screen", pick->command);
      visitedStreet_ = save.totalStreetCount;
      cityVisits_ = static_cast<int>(pick - kMenus) + 1;
      menuSteps_ = 0;
      armouryCooldown_ = 20;
      menuOpening_ = world_.frameCount() + 20;
      return true;
    }
  }
  return false;
}

}  // namespace sr
