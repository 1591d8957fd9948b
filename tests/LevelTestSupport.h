#pragma once
// A booted main scene inside a street level, with helpers to look at and drive the level
// through its real components.
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/World.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/LevelDetails.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/screens/SimpleLevelBar.h"

namespace sr::test {

class LevelFixture : public SceneFixture {
 protected:
  // Boots into the level of hiddenLevelID `level` (the start sequence begins it).
  void StartAt(int level) {
    SaveData d = pd::saveData();
    d.hiddenLevelID = level;
    // The grenade tutorial has been seen, unless a test wants it: it slows the game to 0.2.
    if (tutorialSeen) d.bombTutorial = 1;
    WriteSave(d);  // the start sequence loads it
    Boot();
    Frames(1);
  }
  // Boots with a tuning record of our own, as a retry or the cache would hand it over.
  void StartWith(const LevelDetail& d, int level = 12) {
    LevelDetails::cachedDetail = std::make_shared<LevelDetail>(d);
    LevelDetails::savedLevel = 1;
    StartAt(level);
  }
  // Rebuilds the current level, as the "retry" command does.
  void Rebuild(bool retry) {
    gv::didRetry = retry;
    core_->levelManager->InitLevel(false);
    Frames(1);
  }

  bool tutorialSeen = true;

  LevelRunner& Runner() { return *core_->levelRunner; }
  std::vector<Zombie*> Living() {
    std::vector<Zombie*> out;
    for (auto& z : Runner().zombies)
      if (z && !z->isDestroyed) out.push_back(z.get());
    return out;
  }
  // Body hits until the zombie dies, as the aim ray delivers them.
  void Kill(Zombie& z) {
    for (int i = 0; i < 100 && z.alive() && !z.isDestroyed; ++i) z.HitMe(z.object()->position(), false);
  }
  void KillAll() {
    for (Zombie* z : Living()) Kill(*z);
  }
  SimpleLevelBar& Bar() { return *core_->mainUI->levelBar; }
  static LevelDetail Detail(int kind, int sendCount, int eliteCount = 0, int sendMore = 0, int extra = 0) {
    LevelDetail d;
    d._zomb = &ZombieTypes::zombies[static_cast<size_t>(kind)];
    d.sendCount = sendCount;
    d.eliteCount = eliteCount;
    d.sendMore = sendMore;
    d.extra = extra;
    return d;
  }
};

}  // namespace sr::test
