// Whole streets played headless by the bot through the automation console, from boot through
// the street's end to the first level of the next street: the rescue, the booking, the choice,
// the street-end stop and the city map in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/DataManager.h"
#include "game/level/AutoPlayer.h"

namespace sr::test {
namespace {

struct Street {
  eng::Json summary;
  SaveData save;
};

Street PlayStreet(uint64_t seed, const std::string& dataDir) {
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
  ao.levels = 3;  // a street, the city map, and the first level of the next street
  Street s{RunAutoplayHeadless(world, ao).ToJson(), pd::saveData()};
  world.clear();
  return s;
}

TEST(RescueStreet, TwoStreetsFromBootToTheirEnds) {
  TempDataDir dir;
  // First street: no survivor on its first level; the free pick (a man) on the second, whose
  // grab the bot misses on purpose and takes the second chance.
  Street a = PlayStreet(11, dir.str());
  EXPECT_EQ(a.summary["won"], 3) << a.summary.dump();
  EXPECT_EQ(a.summary["lost"], 0);
  EXPECT_TRUE(a.summary["stopped"].is_null()) << a.summary["stopped"];
  EXPECT_EQ(a.summary["streets"], 1) << "the street ended on the city map";
  EXPECT_EQ(a.save.hiddenLevelID, 2);
  EXPECT_EQ(a.save.savedCount, 1);
  EXPECT_EQ(a.save.mysteryRewardLoc, 1);
  EXPECT_EQ(a.save.rescueLoc, 1);
  EXPECT_EQ(a.save.rescueRewardLoc, 1);
  EXPECT_EQ(a.save.firstCatch, 1);
  // The street ends in the gun shop; on this early first visit the only way out is the Kolt 45
  // on the left, bought with the man's reward.
  EXPECT_EQ(a.save.gold, a.summary["kills"].get<int64_t>() + 100 - 100) << "kills, the man's reward, the gun";
  EXPECT_EQ(a.save.gunStatus[12], 1);
  // The shop equips it; then, on the city screen, the bot opens the guns menu and tries the
  // other gun it owns before it plays on.
  EXPECT_EQ(a.save.currentGun, 0);
  EXPECT_EQ(a.save.gunShopVisit, 1);
  EXPECT_EQ(a.save.didFirstGunShop, 1);
  EXPECT_EQ(a.save.currentStreet, 1);
  EXPECT_EQ(a.save.totalStreetCount, 1);
  EXPECT_EQ(a.save.safeHousePeoplePre, std::vector<std::string>{"RunningMan"}) << "waiting for the safe house";
  EXPECT_EQ(a.save.safeHousePeoplePreDress.size(), 1u);

  // Second street on the same save: the rewarded pick (the right card has moved on to the
  // woman with her baby), a clean grab, $275; then the safe house, where on this street the
  // bot gives both newcomers the top job.
  Street b = PlayStreet(12, dir.str());
  EXPECT_EQ(b.summary["won"], 3) << b.summary.dump();
  EXPECT_TRUE(b.summary["stopped"].is_null()) << b.summary["stopped"];
  EXPECT_EQ(b.save.hiddenLevelID, 4);
  // (The money is not compared: after the street the bot buys a safe-house upgrade from the
  // city screen.)
  EXPECT_EQ(b.save.safeHousePeople, (std::vector<std::string>{"RunningMan", "RunningWomanBaby"}));
  EXPECT_EQ(b.save.jobsTracker, (std::vector<int32_t>{0, 2})) << "Assault Rifle Guard, Supplies Scavenger";
  EXPECT_EQ(b.save.safeHousePeopleDress.size(), 2u);
  EXPECT_TRUE(b.save.safeHousePeoplePre.empty()) << "the queue is cleared when the hiring closes";
  EXPECT_EQ(b.save.currentStreet, 2);
  EXPECT_EQ(b.save.totalStreetCount, 2);
}

}  // namespace
}  // namespace sr::test
