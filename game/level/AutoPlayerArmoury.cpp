// The bot's side of the armoury and the live safe house. It answers the laser offer once both
// buttons are up (taking it and declining it in turn); once per street it visits a menu of the
// city screen in turn: in the safe house it collects a full box and buys an upgrade it can
// afford, in the guns menu it switches to another owned gun and plays on it, in the garage it
// buys the second vehicle when it has the money.
#include <spdlog/spdlog.h>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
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
  console_.handle({{"cmd", "pointer"}, {"event", "down"}, {"x", at.x}, {"y", at.y}});
  console_.handle({{"cmd", "pointer"}, {"event", "up"}, {"x", at.x}, {"y", at.y}});
  return true;
}

bool AutoPlayer::Armoury() {
  Core* core = gv::core.get();
  if (!core) return false;
  SaveData& save = pd::saveData();
  // While one of these screens is up the bot is busy with it, also between its presses.
  const bool busy = Shown(core->offer.get()) || Shown(core->safeHouseLive.get()) || Shown(core->gunMenu.get()) ||
                    Shown(core->vehicleMenu.get());
  if (armouryCooldown_ > 0) {
    --armouryCooldown_;
    return busy;
  }

  // The offer: answered once the decline button has come up.
  if (OfferPopup* offer = core->offer.get(); Shown(offer)) {
    if (!Shown(offer->noThanksBtn.get())) return true;
    const char* answer = offers_++ % 2 == 0 ? "OfferOk" : "OfferNo";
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
      for (auto& b : guns->gunsDisplay)
        if (b && b->myID != save.currentGun && Shown(b->btnHit.get())) {
          spdlog::info("autoplay: switched to gun {}", b->myID);
          TapObject(b->btnHit.get());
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

  // The city screen: one menu per street, in turn.
  if (visitedStreet_ != save.totalStreetCount) {
    static constexpr const char* kMenus[] = {"cityBtn2", "cityBtn0", "cityBtn1"};
    const char* menu = kMenus[cityVisits_ % 3];
    if (Button("click", menu)) {
      spdlog::info("autoplay: opened \"{}\" from the city screen", menu);
      visitedStreet_ = save.totalStreetCount;
      ++cityVisits_;
      menuSteps_ = 0;
      armouryCooldown_ = 20;
      return true;
    }
  }
  return false;
}

}  // namespace sr
