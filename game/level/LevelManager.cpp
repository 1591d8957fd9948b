#include "game/level/LevelManager.h"

#include <spdlog/spdlog.h>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/screens/LevelComplete.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/survivors/RunningMan.h"

namespace sr {

namespace {
// Survivors who fell or died on the street stay glued to its chunks, which are recycled for
// ever: they go with the level they belonged to, or every street would leave a few behind.
void ClearFallenSurvivors(eng::World& w) {
  Core* core = CurrentCore();
  Runner_SceneManager* scenery = core ? core->sceneManager.get() : nullptr;
  if (!scenery) return;
  std::vector<eng::Object*> fallen;  // destroying detaches at once: collect first
  for (eng::Object* chunk : scenery->object()->children())
    for (eng::Object* o : chunk->children())
      if (const ChunkSticker* s = o->get<ChunkSticker>(); s && s->chunked && o->get<RunningMan>()) fallen.push_back(o);
  for (eng::Object* o : fallen) w.destroy(o);
}
}  // namespace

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
  ClearFallenSurvivors(world());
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
