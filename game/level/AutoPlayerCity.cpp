// The bot on the city map: it waits for the drive button, presses it once, and lets the
// default answers take the elite notice and the tap to play. It counts the streets it saw
// completed and the cities cleared.
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "game/city/City.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"

namespace sr {

bool AutoPlayer::CityMap() {
  Core* core = gv::core.get();
  if (!core || !core->isLoaded) return false;
  const SaveData& s = pd::saveData();
  if (cityBase_ < 0) {
    cityBase_ = s.currentCity;
    streetBase_ = s.totalStreetCount;
  }
  City* map = core->city.get();
  if (!map) return false;
  if (map != map_.get()) {
    map_ = map;
    if (map->isComplete)
      spdlog::info("autoplay: street {} done (city {}, street {} next)", s.totalStreetCount, s.currentCity, s.currentStreet);
  }
  CityUI* ui = core->cityUI.get();
  if (!ui || !ui->object()->activeInHierarchy()) return false;
  if (!map->driving && ui->driveBtn && ui->driveBtn->activeInHierarchy() && Button("down", "drive")) {
    spdlog::info("autoplay: drive");
    return true;
  }
  // The elite notice and the tap to play are the default answers' business.
  return false;
}

}  // namespace sr
