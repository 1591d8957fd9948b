/*
 * Checks how gv::SetZombieColor() chooses an index, using a bare World whose Core and LevelRunner
 * are connected by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"

namespace sr {
namespace {

TEST(ZombieColor, RandomPickCoversTheRunningLevelsColoursOnly) {
  eng::World w;
  Core* core = w.create("core")->add<Core>();
  LevelRunner* runner = w.create("level")->add<LevelRunner>();
  runner->zombieColors.resize(3);
  core->levelRunner = runner;
  gv::core = core;
  eng::random().reseed(42);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    gv::SetZombieColor();
    seen.insert(gv::zombieColorID);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));  // the upper bound is exclusive
  // An explicit index is stored as given, even though this level has only three colours.
  gv::SetZombieColor(4);
  EXPECT_EQ(gv::zombieColorID, 4);
  // No level running: index 0, never a crash.
  core->levelRunner = nullptr;
  gv::SetZombieColor();
  EXPECT_EQ(gv::zombieColorID, 0);
  // Clears the core and the chosen index, which are static and would carry over into later tests.
  gv::RestoreDefaults();
}

}  // namespace
}  // namespace sr
