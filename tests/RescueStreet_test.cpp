// Whole streets played headless by the bot through the automation console, from boot to the
// end of the street's second level: the rescue, the booking, the choice and the street end.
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
  ao.levels = 10;  // more than a street has: the bot stops at the street's end
  Street s{RunAutoplayHeadless(world, ao).ToJson(), pd::saveData()};
  world.clear();
  return s;
}

TEST(RescueStreet, TwoStreetsFromBootToTheirEnds) {
  TempDataDir dir;
  // First street: no survivor on its first level; the free pick (a man) on the second, whose
  // grab the bot misses on purpose and takes the second chance.
  Street a = PlayStreet(11, dir.str());
  EXPECT_EQ(a.summary["won"], 2) << a.summary.dump();
  EXPECT_EQ(a.summary["lost"], 0);
  EXPECT_EQ(a.summary["stopped"], "end of the street: the gun shop is not part of the game yet");
  EXPECT_EQ(a.save.hiddenLevelID, 2);
  EXPECT_EQ(a.save.savedCount, 1);
  EXPECT_EQ(a.save.safeHousePeoplePre, std::vector<std::string>{"RunningMan"});
  EXPECT_EQ(a.save.safeHousePeoplePreDress.size(), 1u);
  EXPECT_EQ(a.save.mysteryRewardLoc, 1);
  // The street's event is not built yet, so the home screen offers the next choice in its place
  // (the cards moved on once more, not yet saved).
  EXPECT_EQ(a.save.rescueLoc, 0);
  EXPECT_EQ(a.save.rescueRewardLoc, 2);
  EXPECT_EQ(a.save.firstCatch, 1);
  EXPECT_EQ(a.save.gold, a.summary["kills"].get<int64_t>() + 100) << "kills and the man's reward";

  // Second street on the same save: the rewarded pick (the right card has moved on to the
  // woman with her baby), a clean grab, $275.
  Street b = PlayStreet(12, dir.str());
  EXPECT_EQ(b.summary["won"], 2) << b.summary.dump();
  EXPECT_EQ(b.summary["stopped"], "end of the street: the safe house is not part of the game yet");
  EXPECT_EQ(b.save.hiddenLevelID, 4);
  EXPECT_EQ(b.save.safeHousePeoplePre, (std::vector<std::string>{"RunningMan", "RunningWomanBaby"}));
  EXPECT_GE(b.save.gold, a.save.gold + 275);
}

}  // namespace
}  // namespace sr::test
