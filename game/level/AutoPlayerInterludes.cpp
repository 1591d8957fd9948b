// The bot at the street-end stops. It takes the default answer and, in turn, the rewarded one:
// at the gun shop it leaves (or, when it may not leave yet, buys the gun on the left) or takes
// the rewarded gun; at the safe house it gives the basic job or the top job, and answers the
// full-house popup no or yes; in the storage room it opens the free crate, then leaves or
// opens every other crate.
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "game/armoury/GunShopUI.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"
#include "game/level/LevelRunner.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"
#include "game/screens/FullSafePopup.h"

namespace sr {

namespace {
bool Shown(const eng::Component* c) { return c && c->object()->activeInHierarchy(); }
bool Shown(const eng::Ref<eng::Object>& o) { return o && o->activeInHierarchy(); }
// Like a player, the bot looks at a choice for a moment before it makes it.
constexpr double kReadSeconds = 0.8;
// Game seconds a stop may take, from its building rolling in to the city map: a long hiring
// queue at 3.5 s a person fits many times over.
constexpr double kStopLimit = 180.0;
}  // namespace

bool AutoPlayer::Settled(uint64_t state) {
  if (state != choiceState_) {
    choiceState_ = state;
    choiceSince_ = world_.time();
    return false;
  }
  return world_.time() - choiceSince_ >= kReadSeconds;
}

bool AutoPlayer::Interludes() {
  Core* core = gv::core.get();
  if (!core) return false;
  // From the building rolling in until the city map, the stop is under way: its waits (the
  // roll-in, the camera, the people walking) are progress, within a time limit.
  const bool underway = core->levelRunner && core->levelRunner->gunShop;
  if (!underway) {
    stopSince_ = -1;
    return false;
  }
  if (stopSince_ < 0) stopSince_ = world_.time();
  if (world_.time() - stopSince_ > kStopLimit) {
    Stop("a street-end stop ran past its time limit");
    return true;
  }
  if (answerCooldown_ > 0) {
    --answerCooldown_;  // the stop answers its own screens, so it counts the pause down too
    return true;
  }
  // The rewarded choice on every other street, so each kind of stop meets both in turn.
  const bool rewarded = pd::saveData().totalStreetCount % 2 == 1;
  auto press = [&](const char* cmd, const char* what) {
    if (!Button("click", cmd)) return false;
    choiceState_ = 0;
    spdlog::info("autoplay: {} (\"{}\")", what, cmd);
    answerCooldown_ = 20;
    return true;
  };

  if (GunShopUI* shop = core->gunShop.get(); Shown(shop) && shop->gunBtn1 && Shown(shop->gunBtn1.get())) {
    if (!Settled(1 + (Shown(shop->noThanksBtn) ? 1 : 0))) return true;
    if (rewarded)
      press("chooseGun1", "gun shop: the rewarded gun");
    else if (Shown(shop->noThanksBtn))
      press("gunsNoThanks", "gun shop: no thanks");
    else if (!shop->isInvoking("DelayedNoThanks"))
      // An early first visit offers no way out: the gun on the left, which is always affordable.
      press("chooseGun0", "gun shop: the gun on the left");
    return true;
  }

  if (FullSafePopup* full = core->fullSafe.get(); Shown(full)) {
    if (!Settled(10 + (Shown(full->noThanksBtn) ? 1 : 0))) return true;
    if (rewarded)
      press("fullSafeYes", "safe house full: five more places");
    else if (Shown(full->noThanksBtn))
      press("fullSafeNo", "safe house full: sent away");
    return true;
  }
  if (SafeHouseUI* house = core->safeHouse.get(); Shown(house)) {
    if (!house->allowSelect || !Shown(house->btnHolder) || !Settled(100 + static_cast<uint64_t>(house->sendPeople)))
      return true;
    press(rewarded ? "pickJob0" : "pickJob1", rewarded ? "safe house: the top job" : "safe house: a basic job");
    return true;
  }

  if (StorageUI* store = core->storageShop.get(); Shown(store)) {
    if (!Settled(1000 + static_cast<uint64_t>(store->chestOpenCount) * 2 + (Shown(store->noThanksBtn) ? 1 : 0)))
      return true;
    if (store->chestOpenCount == 0)
      press("storageChest", "storage: the free crate");
    else if (!rewarded && Shown(store->noThanksBtn))
      press("storageNoThanks", "storage: no thanks");
    else if (rewarded)
      press("storageChestReward", "storage: another crate");
    return true;
  }
  // Rolling in, turning the camera, or between a screen and the map.
  return true;
}

}  // namespace sr
