// Boss streets played headless by the bot from boot: the street's two levels, the fight with one
// throw let through, the vehicle's explosion and the retry, the burst and the chest (opened on
// one street and declined on the next), and the city map to the next street.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "content/Game.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/level/AutoPlayer.h"

namespace sr::test {
namespace {

struct Street {
  eng::Json summary;
  SaveData before, after;
};

// Plays the boss street the save is on.
Street PlayBossStreet(uint64_t seed, const std::string& dataDir) {
  resetRunState();
  eng::random().reseed(seed);
  eng::World world;
  LaunchOptions opts;
  opts.seed = seed;
  opts.dataDir = dataDir;
  opts.headless = true;
  EXPECT_TRUE(bootGame(world, opts));
  Street s;
  s.before = pd::saveData();
  AutoplayOptions ao;
  ao.levels = 3;  // the street's two levels and, after the fight and the map, the next one's first
  s.summary = RunAutoplayHeadless(world, ao).ToJson();
  s.after = pd::saveData();
  world.clear();
  return s;
}

TEST(BossStreetBot, TwoBossStreetsFromBootToTheNextStreet) {
  LogCapture log;
  TempDataDir dir;
  DataManager::setDataFolder(dir.str());
  SaveData d;
  d.hiddenLevelID = 12;
  d.currentCity = 1;
  d.currentStreet = 2;
  d.totalStreetCount = 2;
  d.bombTutorial = 1;
  pd::saveData(d);
  ASSERT_TRUE(pd::save());

  // Street 2: two levels won, the fight lost once on purpose, won on the retry, the chest
  // opened; the city map, and the next street's first level.
  const Street a = PlayBossStreet(5, dir.str());
  EXPECT_EQ(a.summary["won"], 3) << a.summary.dump();
  EXPECT_EQ(a.summary["bossLost"], 1);
  EXPECT_EQ(a.summary["bossWon"], 1);
  EXPECT_TRUE(a.summary["stopped"].is_null()) << a.summary["stopped"];
  EXPECT_EQ(a.summary["streets"], 1) << "the street ended on the city map";
  // Two levels and the boss booked; the bot stops as the next street's first level is won,
  // before its booking.
  EXPECT_EQ(a.after.hiddenLevelID, a.before.hiddenLevelID + 3);
  EXPECT_EQ(a.after.currentStreet, 3);
  EXPECT_EQ(a.after.totalStreetCount, a.before.totalStreetCount + 1);
  EXPECT_EQ(a.after.bossModelLoc, 1);
  ASSERT_FALSE(a.after.safeHousePeoplePre.empty());
  EXPECT_EQ(a.after.safeHousePeoplePre.back(), "RunningMan") << "the chest's survivor";
  const size_t rescued = a.after.safeHousePeoplePre.size() - a.before.safeHousePeoplePre.size();
  EXPECT_EQ(a.after.savedCount, a.before.savedCount + static_cast<int>(rescued) + 3);

  // The same save on street 6: the next body, and the chest declined this time.
  SaveData next = a.after;
  next.currentStreet = 6;
  pd::saveData(next);
  ASSERT_TRUE(pd::save());
  const Street b = PlayBossStreet(6, dir.str());
  EXPECT_EQ(b.summary["won"], 3) << b.summary.dump();
  EXPECT_EQ(b.summary["bossWon"], 1);
  EXPECT_EQ(b.summary["streets"], 1);
  EXPECT_EQ(b.after.currentStreet, 7);
  EXPECT_EQ(b.after.bossModelLoc, 2);
  const size_t rescuedB = b.after.safeHousePeoplePre.size() - b.before.safeHousePeoplePre.size();
  EXPECT_EQ(b.after.savedCount, b.before.savedCount + static_cast<int>(rescuedB) + 3);
  EXPECT_EQ(log.count("autoplay: chest opened"), 1u);
  EXPECT_EQ(log.count("autoplay: chest declined"), 1u);
  EXPECT_EQ(log.count("**** GA **** :: Reward:bossChest  val: -1"), 1u) << "one chest granted in two streets";
}

}  // namespace
}  // namespace sr::test
