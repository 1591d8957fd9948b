// The autoplay bot: it wins the first level through touches alone, and a seed replays exactly.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/DataManager.h"
#include "game/level/AutoPlayer.h"

namespace sr::test {
namespace {

eng::Json Play(uint64_t seed, int levels, const std::string& dataDir) {
  resetRunState();
  pd::saveData() = SaveData{};
  eng::random().reseed(seed);
  eng::World world;
  LaunchOptions opts;
  opts.seed = seed;
  opts.dataDir = dataDir;
  opts.headless = true;
  EXPECT_TRUE(bootGame(world, opts));
  AutoplayOptions ao;
  ao.levels = levels;
  eng::Json j = RunAutoplayHeadless(world, ao).ToJson();
  world.clear();
  return j;
}

TEST(Autoplay, WinsTheFirstLevelAndReplaysExactly) {
  TempDataDir dir;
  eng::Json a = Play(7, 1, dir.str());
  std::filesystem::remove_all(dir.str());
  std::filesystem::create_directories(dir.str());
  eng::Json b = Play(7, 1, dir.str());
  EXPECT_EQ(a["won"], 1) << a.dump();
  EXPECT_EQ(a["lost"], 0);
  EXPECT_GE(a["kills"].get<int>(), 7);
  EXPECT_GT(a["physicsSteps"].get<uint64_t>(), 0u);
  for (const char* wallClock : {"wallSeconds", "frameTimes"}) {
    a.erase(wallClock);
    b.erase(wallClock);
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// From a fresh folder the bot plays a whole city, street after street, through the map between
// them, and clears it; the summary says how far it got.
TEST(Autoplay, PlaysAWholeCityFromAFreshFolder) {
  TempDataDir dir;
  // Eight streets of two levels, then the first level of the next city. Streets 2 and 6 end in
  // boss fights, both won in the end.
  eng::Json j = Play(7, 17, dir.str());
  EXPECT_TRUE(j["stopped"].is_null()) << j.dump();
  EXPECT_EQ(j["won"], 17);
  EXPECT_EQ(j["bossWon"], 2);
  EXPECT_EQ(j["streets"], 8) << j.dump();
  EXPECT_EQ(j["cities"], 1);
  EXPECT_EQ(j["currentCity"], 1);
  EXPECT_EQ(j["currentStreet"], 0);
  EXPECT_EQ(j["totalStreetCount"], 8);
}

}  // namespace
}  // namespace sr::test
