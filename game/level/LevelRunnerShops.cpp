// The street-end stops of an ordinary street: a building rolls up beside the vehicle, the
// camera turns to it and the stop's screen opens.
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/armoury/GunShopGame.h"
#include "game/armoury/GunShopUI.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {
constexpr vec3 kBuildingPos{0.39f, -5.01f, 7.87f};
// The building starts at this x and rolls to the x of kBuildingPos, 0.39, with height and depth
// unchanged.
constexpr float kBuildingStartX = 20.0f;
// This and kCameraMove are each both a tween's length and the delay before the next step, so
// changing one keeps movement and timing together.
constexpr float kRollIn = 5.0f;
constexpr float kCameraMove = 1.5f;
}  // namespace

// Starts a timed chain: five seconds for the building to arrive, then GunShopCameraMove, whose
// 1.5-second turn ends with the screen opening, 6.5 seconds in all.
void LevelRunner::EnterGunShop() {
  Core* core = Need(gv::core, "gv.core");
  if (!core) return;
  // A storage stop has no building of its own here and uses the gun shop's.
  const char* name = gv::isSafeHouse == 1 ? "SafeHouse" : "GunShop";
  eng::Object* building = core->Instant(name, object(), kBuildingPos, vec3(1), vec3(0, 180, 0));
  gunShop = building ? building->get<GunShopGame>() : nullptr;
  // A missing building is logged but does not break the chain; the camera still turns and the
  // stop's screen still opens.
  if (!gunShop) {
    spdlog::error("street-end building \"{}\" is missing", name);
  } else {
    building->setActive(true);
    gunShop->ConfigureMe();
    building->setLocalPosition(vec3(kBuildingStartX, kBuildingPos.y, kBuildingPos.z));
    eng::tweens(world()).move(*building, eng::Axis::X, kBuildingPos.x, kRollIn).ease(Ease::OutQuad);
  }
  invoke("GunShopCameraMove", kRollIn);
  if (auto* s = Need(core->sceneManager, "core.sceneManager")) s->ClearSidesAll();
}

void LevelRunner::GunShopCameraMove() {
  Core* core = Need(gv::core, "gv.core");
  if (!core) return;
  if (eng::Object* rig = Need(core->cameraMover, "core.cameraMover")) {
    // Storage shares the gun shop's view, as it shares its building.
    const bool shop = gv::isGunShop == 1 || gv::isStorage == 1;
    const vec3 pos = shop ? vec3(6.53f, -2.36f, -8.72f) : vec3(8.98f, -1.24f, -7.1f);
    const vec3 rot = shop ? vec3(1.379f, 181.147f, 2.725f) : vec3(1.568f, 180.177f, 4.067f);
    auto& tw = eng::tweens(world());
    tw.move(*rig, pos, kCameraMove).ease(Ease::InOutQuad);
    tw.rotate(*rig, rot, kCameraMove).ease(Ease::InOutQuad);
  }
  // The screens are of different types; the common base is enough to schedule Open by name. With
  // no stop pending it stays null and nothing opens.
  eng::Component* screen = nullptr;
  if (gv::isGunShop == 1) screen = Need(core->gunShop, "core.gunShop");
  else if (gv::isStorage == 1) screen = Need(core->storageShop, "core.storageShop");
  else if (gv::isSafeHouse == 1) screen = Need(core->safeHouse, "core.safeHouse");
  else spdlog::error("street-end stop with no stop pending");
  if (screen) screen->invoke("Open", kCameraMove);
}

// The building is switched off, not destroyed, and the time scale goes back to normal in case it
// was changed during the stop.
void LevelRunner::EndGunShop() {
  eng::tweens(world()).cancel(*object());
  if (gunShop) gunShop->object()->setActive(false);
  world().setTimeScale(1);
  if (Core* core = Need(gv::core, "gv.core"))
    if (auto* s = Need(core->sceneManager, "core.sceneManager")) s->OnSides();
}

}  // namespace sr
