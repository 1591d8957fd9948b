// The bot at each street-end stop, from a saved record whose street ends there: the default
// answer on one street, the rewarded one on the next.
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

// Lets the bot play from a prepared save and judges its answer at a street-end stop by its log
// lines and the save it leaves. PlayFrom writes the record to disk, boots a headless game on it,
// runs the bot and returns summary, save and log together. Street builds the record, in which
// mysteryRewardLoc selects the stop and totalStreetCount the kind of answer. Each test plays its
// stop twice, with totals 0 and 1 and a separate folder for each run.
struct Played {
  eng::Json summary;
  SaveData save;
  std::vector<std::string> log;
};

// Two levels from `start`, then the street's stop, played by the bot.
Played PlayFrom(const SaveData& start, const std::string& dataDir) {
  resetRunState();
  pd::saveData(start);
  DataManager::setDataFolder(dataDir);
  EXPECT_TRUE(pd::save());
  // Blanks the record in memory after saving it, so the boot has to load the start from the
  // folder.
  pd::saveData() = SaveData{};
  eng::random().reseed(11);
  // Created before the boot so that it catches the whole run.
  LogCapture log;
  eng::World world;
  LaunchOptions opts;
  opts.seed = 11;
  opts.dataDir = dataDir;
  opts.headless = true;
  EXPECT_TRUE(bootGame(world, opts));
  AutoplayOptions ao;
  ao.levels = 3;  // the street, its stop, and at most the first level of the next street
  // Braces evaluate from left to right, so the bot has finished before the save is copied and the
  // log is read. Changing the order of the fields would break this.
  Played r{RunAutoplayHeadless(world, ao).ToJson(), pd::saveData(), log.lines()};
  world.clear();
  return r;
}

// Counts matching lines, so a line that holds the text twice still counts once.
size_t Count(const std::vector<std::string>& lines, const std::string& part) {
  size_t n = 0;
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

// The tests use mystery 0 for the gun shop, 1 for the safe house and 2 for the storage.
SaveData Street(int32_t mystery, int32_t total) {
  SaveData s;
  s.firstOpen = false;
  s.mysteryRewardLoc = mystery;
  s.totalStreetCount = total;
  s.currentStreet = 0;
  s.hiddenLevelID = 20;
  s.gold = 5000;
  return s;
}

TEST(AutoplayInterludes, StorageFreeCrateThenLeaveOrEveryCrate) {
  TempDataDir dir;
  Played plain = PlayFrom(Street(2, 0), dir.str());
  EXPECT_EQ(plain.summary["won"], 3) << "on past the city map into the next street: " << plain.summary.dump();
  EXPECT_EQ(Count(plain.log, "autoplay: storage: the free crate"), 1u);
  EXPECT_EQ(Count(plain.log, "autoplay: storage: no thanks"), 1u);
  EXPECT_EQ(Count(plain.log, "autoplay: storage: another crate"), 0u);
  EXPECT_EQ(plain.save.totalStreetCount, 1);

  TempDataDir dir2;
  Played all = PlayFrom(Street(2, 1), dir2.str());
  EXPECT_EQ(Count(all.log, "autoplay: storage: another crate"), 5u);
  EXPECT_EQ(all.save.totalStreetCount, 2);
}

TEST(AutoplayInterludes, GunShopLeavesOrTakesTheRewardedGun) {
  TempDataDir dir;
  Played plain = PlayFrom(Street(0, 0), dir.str());
  EXPECT_EQ(Count(plain.log, "autoplay: gun shop: no thanks"), 1u) << plain.summary.dump();
  EXPECT_EQ(plain.save.currentGun, 0) << "kept the pistol";
  EXPECT_EQ(plain.save.gunShopVisit, 1);

  TempDataDir dir2;
  Played rewarded = PlayFrom(Street(0, 1), dir2.str());
  EXPECT_EQ(Count(rewarded.log, "autoplay: gun shop: the rewarded gun"), 1u);
  EXPECT_EQ(rewarded.save.currentGun, 11) << "the AK-57";
}

TEST(AutoplayInterludes, FullSafeHouseSendsAwayOrMakesRoom) {
  // Three people fill the house. Each look list and the job list get one entry per person, so that
  // the lists stay the same length.
  auto full = [](int32_t total) {
    SaveData s = Street(1, total);
    for (int i = 0; i < 3; ++i) {
      s.safeHousePeople.push_back("RunningMan");
      for (auto* l : {&s.safeHousePeopleHair, &s.safeHousePeopleDress, &s.safeHousePeopleHat,
                      &s.safeHousePeoplePants, &s.safeHousePeopleShirt})
        l->push_back(-1);
      s.jobsTracker.push_back(1);
    }
    s.safeHousePeoplePre = {"RunningDog"};
    for (auto* l : {&s.safeHousePeoplePreHair, &s.safeHousePeoplePreDress, &s.safeHousePeoplePreHat,
                    &s.safeHousePeoplePrePants, &s.safeHousePeoplePreShirt})
      l->push_back(-1);
    return s;
  };
  TempDataDir dir;
  Played plain = PlayFrom(full(0), dir.str());
  EXPECT_GE(Count(plain.log, "autoplay: safe house full: sent away"), 1u) << plain.summary.dump();
  EXPECT_EQ(plain.save.safeHousePeople.size(), 3u);
  EXPECT_TRUE(plain.save.safeHousePeoplePre.empty());

  TempDataDir dir2;
  Played rewarded = PlayFrom(full(1), dir2.str());
  EXPECT_EQ(Count(rewarded.log, "autoplay: safe house: the top job"), 2u) << "the dog and the street's survivor";
  // The three who were there, plus the dog and the survivor: 3 + 2 = 5.
  EXPECT_EQ(rewarded.save.safeHousePeople.size(), 5u) << "past the capacity of 3";
  // Index 3 is the first place after the original three, so the waiting dog moves in before the
  // survivor.
  EXPECT_EQ(rewarded.save.safeHousePeople[3], "RunningDog");
}

}  // namespace
}  // namespace sr::test
