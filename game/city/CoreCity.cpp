// Core's side of the city map: opening it after a street-end event, rebuilding it for the next
// city, and starting the next street from it.
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/city/City.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelManager.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/Home.h"

namespace sr {

namespace {
constexpr eng::vec3 kCityPos{-3.159817f, -3.636036f, 4.676617f};
constexpr eng::vec3 kCityCamPos{-6.93f, 4.66f, -2.29f};
constexpr eng::vec3 kRemadeCamPos{-5.622f, 10.26f, -7.237f};
constexpr eng::vec3 kCityCamRot{10.449f, 111.215f, 55.604f};
}  // namespace

void Core::PlayNextLevel() {
  if (City* c = Need(city, "core.city")) c->Close();
  // A camera move left running by the map's screens must not carry over into the street.
  if (cameraMover) eng::tweens(world()).cancel(*cameraMover);
  gv::runnerLoadPath = "";
  gv::streetProgress = 0;
  if (Home* h = Need(home, "core.home")) h->savedMoneyAmount = 0;
  BeginLevel();
}

void Core::OpenCity(bool _isComplete) {
  gv::isGunShop = 0;
  gv::isStorage = 0;
  gv::isSafeHouse = 0;
  gv::isBoss = 0;
  if (LevelManager* lm = Need(levelManager, "core.levelManager")) lm->ClearLevel();
  eng::Object* map = world().instantiate("City");
  if (!map) return;
  map->setLocalPosition(kCityPos);
  if (Runner_SceneManager* sm = Need(sceneManager, "core.sceneManager")) sm->object()->setActive(false);
  city = map->get<City>();
  if (City* c = Need(city, "core.city")) c->Open(_isComplete, false);
  if (eng::Object* cam = cameraMover.get(); cam && cam->parent()) cam->setParent(nullptr, true);
  PlaceCamera(kCityCamPos, kCityCamRot);
}

void Core::RemakeCity() {
  eng::Object* map = world().instantiate("City");
  if (!map) return;
  map->setLocalPosition(kCityPos);
  city = map->get<City>();
  if (City* c = Need(city, "core.city")) c->Open(false, true);
  if (eng::Object* cam = cameraMover.get(); cam && cam->parent()) cam->setParent(nullptr, true);
  PlaceCamera(kRemadeCamPos, kCityCamRot);
}

}  // namespace sr
