/*
 * Runs the city map between streets. Open prepares terrain, lines and car from the save record
 * and, after a finished street, schedules Drive. From then on fixedUpdate watches the car: it
 * starts the line fill and camera move once, and on arrival calls ReachedTarget, which schedules
 * either the next level or the end of the city. Close frees the camera and destroys the map.
 */
#include "game/city/City.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/city/CityUI.h"
#include "game/city/ProgressBarCity.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelManager.h"
#include "game/screens/BannerDisplay.h"
#include "game/screens/Home.h"
#include "game/services/GA.h"

namespace sr {

namespace {

// Gives 0 when the city UI or its progress bar is absent.
int32_t StreetsInCity() {
  CityUI* ui = gv::core ? gv::core->cityUI.get() : nullptr;
  return ui && ui->progressBar ? ui->progressBar->StreetCount() : 0;
}

void Banner(const char* line1, const char* line2) {
  if (!gv::core) return;
  Home* home = Need(gv::core->home, "core.home");
  if (BannerDisplay* b = home ? Need(home->gunBanner, "core.home.gunBanner") : nullptr) b->ShowBanner(line1, 2, line2);
}

// The camera rig rides on the fake car during the drive; it must never go down with the map.
void ReleaseCamera(const eng::Object& map) {
  if (!gv::core) return;
  if (eng::Object* cam = gv::core->cameraMover.get(); cam && cam->isChildOf(&map)) cam->setParent(nullptr, true);
}

}  // namespace

// Sets up the map in a fixed order: terrain first, then the lines, then the changes for a last
// street, which need the lines to exist. _isComplete says that a street was just finished and
// starts the banner and the delayed drive.
void City::Open(bool _isComplete, bool _isRemade) {
  object()->setActive(true);
  if (terrains.empty()) MakeTerrains();
  SetTerrain(pd::saveData().cityTerrainLoc);
  Core* core = gv::core.get();
  // A remade map skips this part, so the level is not cleared and the city UI is not opened a
  // second time.
  if (!_isRemade && core) {
    if (LevelManager* lm = Need(core->levelManager, "core.levelManager")) lm->ClearLevel();
    if (CityUI* ui = Need(core->cityUI, "core.cityUI")) ui->Open(_isComplete);
  }
  if (core)
    if (TouchDragger* td = Need(core->touchDragger, "core.touchDragger")) td->object()->setActive(false);
  cityComplete = false;
  isComplete = _isComplete;
  const SaveData& s = pd::saveData();
  if (s.currentStreet > 1 && fakeLine) {
    fakeLine->object()->setActive(true);
    fakeLine->ForceFill();
  }
  MakeCity();
  const int32_t streets = StreetsInCity();
  if (s.currentStreet >= streets && cityLines.size() == kLineCount) {
    cityComplete = true;
    if (cityLines[2]) cityLines[2]->object()->setActive(false);
    if (cityLines[1]) cityLines[1]->SetLastLine();
  }
  firstDrive = false;
  if (isComplete) {
    GA::LogCustom("StreetComplete_" + std::to_string(s.currentCity) + ":" + std::to_string(s.currentStreet), -1);
    Banner("STREET", "COMPLETE!");
    invoke("Drive", kDriveDelay);
  }
  if (vehicle) vehicle->RefreshVehicle();
}

void City::Close() {
  object()->setActive(false);
  if (gv::core)
    if (CityUI* ui = Need(gv::core->cityUI, "core.cityUI")) ui->Close();
  // Must come before the destroy, which would otherwise take a camera still parented under the map
  // with it.
  ReleaseCamera(*object());
  world().destroy(object());
}

void City::MakeTerrains() {
  if (!terrainHolder) return;
  const auto& kids = terrainHolder->children();
  spdlog::info("MAKING TERRAINS {}", kids.size());
  for (eng::Object* t : kids) {
    spdlog::info("TERRAIN IS {}", t->name);
    terrains.emplace_back(t);
  }
  spdlog::info("DONE TERRAINS {}  {}", terrains.size(), kids.size() > 1 ? kids[1]->name : std::string());
}

// Shows the terrain whose index equals _id and hides the rest; an index past the list hides them
// all.
void City::SetTerrain(int32_t _id) {
  for (size_t i = 0; i < terrains.size(); ++i)
    if (terrains[i]) terrains[i]->setActive(static_cast<int32_t>(i) == _id);
}

void City::MakeCity() {
  if (!cityLineRef) return;
  const eng::Object& ref = *cityLineRef->object();
  ProgressBarCity* bar = nullptr;
  if (gv::core && gv::core->cityUI) bar = gv::core->cityUI->progressBar.get();
  const bool nextIsBoss = bar && bar->GetBossStreet() == 1;
  const bool prevWasBoss = bar && bar->GetBossPrevStreet() == 1;
  cityLines.reserve(kLineCount);
  for (int32_t id = 0; id < kLineCount; ++id) {
    eng::Object* o = world().clone(ref, cityLineHolder.get());
    o->setActive(true);
    Util::MirrorRef(*o, ref);
    if (cityLineHolder) o->setParent(cityLineHolder.get(), false);
    // Set last, since copying the reference's pose and changing the parent would otherwise disturb
    // the offset.
    o->setLocalPosition({kLineSpacing * static_cast<float>(id), 0, 0});
    auto* line = o->get<CityLine>();
    if (!line) continue;
    cityLines.emplace_back(line);
    if (id == 1 && nextIsBoss) line->hasBoss = true;
    if (id == 0 && prevWasBoss) {
      line->hasBoss = true;
      line->isPre = true;
    }
    line->SetDetails(id, isComplete);
  }
}

void City::fixedUpdate(float) {
  if (!vehicle) return;
  // Comes before the driving test, so arrival is noticed even when driving is false.
  if (vehicle->object()->localPosition().x >= kTargetX) {
    ReachedTarget();
    return;
  }
  if (!driving) return;
  // Gives a light buzz on every third step: the counter goes 0, 1, 2, then the buzz resets it.
  if (vibSpacer < 2) {
    ++vibSpacer;
  } else {
    vibSpacer = 0;
    Util::Vibrate(HapticType::LightImpact);
  }
  // The fill and the car move below are started once; repeating them each step would keep
  // restarting the tween.
  if (firstDrive) return;
  firstDrive = true;
  if (!cityLines.empty() && cityLines[0]) cityLines[0]->BeginFill();
  if (fakeCar) eng::tweens(world()).move(*fakeCar, eng::Axis::X, kTargetX, kDriveSeconds).ease(eng::Ease::InOutQuad);
}

void City::ReachedTarget() {
  // fixedUpdate calls this on every step while the car is past the target. Without the latch the
  // vibration and the delayed call would repeat each time.
  if (didReachTarget) return;
  didReachTarget = true;
  if (cityLines.size() > 1 && cityLines[1]) cityLines[1]->PlayReached();
  if (gv::core)
    if (CityUI* ui = Need(gv::core->cityUI, "core.cityUI"); ui && ui->driveBtn) ui->driveBtn->setActive(false);
  Util::Vibrate(HapticType::MediumImpact);
  invoke(cityComplete ? "CityComplete" : "ForceNextLevel", kArrivalDelay);
}

void City::ForceNextLevel() {
  if (gv::core)
    if (CityUI* ui = Need(gv::core->cityUI, "core.cityUI")) ui->LevelAnimDone();
}

// Moves the save record on to the next city: street back to 0, city number up by one, terrain and
// name to the next entry. Both wrap round: with 4 terrains, index 3 becomes 4 and then 0.
void City::CityComplete() {
  SaveData& s = pd::saveData();
  CityUI* ui = gv::core ? Need(gv::core->cityUI, "core.cityUI") : nullptr;
  if (++s.cityTerrainLoc >= static_cast<int32_t>(terrains.size())) s.cityTerrainLoc = 0;
  // Logged before currentCity goes up, so the event carries the number of the city just finished.
  GA::LogCustom("CityComplete_" + std::to_string(s.currentCity), -1);
  s.cityNameLoc += 1;
  s.currentCity += 1;
  s.currentStreet = 0;
  // The list of names belongs to the city UI, so the index can only be wrapped when that is
  // present.
  if (ui && s.cityNameLoc >= static_cast<int32_t>(ui->townNames.size())) s.cityNameLoc = 0;
  Banner("CITY", "CLEAR!");
  if (ui) ui->invoke("FadeBlack", kFadeDelay);
}

// Hangs the camera on the fake car, so the tween that fixedUpdate starts carries the view along
// the line. ReleaseCamera undoes this at Close.
void City::Drive() {
  if (gv::core && fakeCar)
    if (eng::Object* cam = Need(gv::core->cameraMover, "core.cameraMover")) cam->setParent(fakeCar.get(), true);
  if (!cityLines.empty() && cityLines[0]) cityLines[0]->ToggleZombieKinematic(false);
}

void City::RefreshVehicle() {
  if (vehicle) vehicle->RefreshVehicle();
}

void City::describe(eng::Describer& d) {
  d.field("cityLines", cityLines);
  d.field("vehicle", vehicle);
  d.field("fakeCar", fakeCar);
  d.field("cityLineRef", cityLineRef);
  d.field("cityLineHolder", cityLineHolder);
  d.field("fakeLine", fakeLine);
  d.field("driving", driving);
  d.field("didReachTarget", didReachTarget);
  d.field("terrains", terrains);
  d.field("terrainHolder", terrainHolder);
  d.field("isComplete", isComplete);
  d.field("cityComplete", cityComplete);
  d.field("firstDrive", firstDrive);
  d.field("vibSpacer", vibSpacer);
  // Open takes two arguments while the other ops here take none, so the name is bound to OpenOp
  // instead.
  d.op("Open", &City::OpenOp);
  d.op("Close", &City::Close);
  d.op("MakeTerrains", &City::MakeTerrains);
  d.op("MakeCity", &City::MakeCity);
  d.op("ReachedTarget", &City::ReachedTarget);
  d.op("ForceNextLevel", &City::ForceNextLevel);
  d.op("CityComplete", &City::CityComplete);
  d.op("Drive", &City::Drive);
  d.op("RefreshVehicle", &City::RefreshVehicle);
}

}  // namespace sr
