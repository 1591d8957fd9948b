#include "game/level/LevelManager.h"

#include <spdlog/spdlog.h>
#include <string>

#include "engine/core/World.h"
#include "game/screens/LevelComplete.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"

namespace sr {

void LevelManager::InitLevel(bool _isBoss) {
  spdlog::info("== INIT LEVEL");
  ClearLevel();
  eng::Object* o = world().instantiate("Level" + std::to_string(pd::saveData().currentLevel));
  if (!o) return;
  currentLevel = o->get<Level>();
  isFinalLevel = false;
  LevelRunner* lr = o->get<LevelRunner>();
  if (Core* c = Need(CurrentCore(), "core")) c->levelRunner = lr;
  if (lr) lr->InitMe(_isBoss);
}

void LevelManager::ClearLevel() {
  spdlog::info("CLEAR LEVEL");
  if (!currentLevel) return;
  if (auto* levelRunner = Need(&Core::levelRunner, "core.levelRunner")) levelRunner->ClearLevel();
  world().destroy(currentLevel->object());
  currentLevel.reset();
}

void LevelManager::ButtonDown() {
  if (!currentLevel || pd::saveData().currentLevel != 6) return;
  if (auto* levelRunner = Need(&Core::levelRunner, "core.levelRunner")) levelRunner->WasTapped();
}

void LevelManager::FinishLevel() {
  if (gv::core)
    if (NextPopup* p = Need(gv::core->nextPopup, "core.nextPopup")) p->Open();
}

}  // namespace sr
