/*
 * Checks the global game state and formulas in gv, using a fixture that swaps in a blank save
 * record and a clock moved by hand. A typical test writes the save record or a gv field, calls gv
 * functions and compares the results. The last test walks the fields through gv::visit with Seen
 * as the collector, so adding, renaming or reordering a visited field means changing its two
 * lists. The save record, the gv fields and the clock outlive a single test, which is why the
 * fixture restores them around each one.
 */
#include "game/core/gv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"

namespace sr {
namespace {

using namespace std::chrono_literals;

// A fake clock the tests move by hand; UTC and local differ by two hours as on a real device.
class GvTest : public ::testing::Test {
 protected:
  // The live record is copied before it is overwritten, because saveData() hands out a reference
  // to it. Both clock functions read utc_ on each call, so a test moves time just by changing
  // utc_.
  void SetUp() override {
    savedRecord_ = pd::saveData();
    pd::saveData() = SaveData{};
    gv::RestoreDefaults();
    Util::SetClock([this] { return utc_; }, [this] { return utc_ + 2h; });
  }
  void TearDown() override {
    // The clock functions capture this fixture, so they must be gone before it is destroyed.
    Util::ResetClock();
    gv::RestoreDefaults();
    pd::saveData() = savedRecord_;
  }
  // Starts well away from DateTime{}, which Seen prints as "none", so a recorded time can be told
  // from an unset one.
  DateTime utc_ = DateTime{} + 1'700'000'000s;

 private:
  SaveData savedRecord_;
};

TEST_F(GvTest, EconomyFormulas) {
  struct Case {
    int32_t upgrade0, upgrade1, upgrade2;
    int32_t speedValue, speedCost, maxValue, maxCost, cashValue, cashCost;
  };
  // The rows fit straight lines: speed value is 2 * upgrade0, max value is 3 + upgrade1, cash
  // value is 50 + 10 * upgrade2, and each cost is 100 + 10 * its own upgrade. Upgrades 1, 2 and 3
  // thus give 2, 5 and 80 at costs 110, 120 and 130. The last row shows that no cap applies at
  // those high levels.
  const Case cases[] = {
      {0, 0, 0, 0, 100, 3, 100, 50, 100},  // a new game
      {1, 2, 3, 2, 110, 5, 120, 80, 130},
      {7, 0, 12, 14, 170, 3, 100, 170, 220},
      {250, 99, 1000, 500, 2600, 102, 1090, 10050, 10100},
  };
  for (const Case& c : cases) {
    pd::saveData().upgrade0 = c.upgrade0;
    pd::saveData().upgrade1 = c.upgrade1;
    pd::saveData().upgrade2 = c.upgrade2;
    SCOPED_TRACE(testing::Message() << c.upgrade0 << "/" << c.upgrade1 << "/" << c.upgrade2);
    EXPECT_EQ(gv::GetSpeedValue(), c.speedValue);
    EXPECT_EQ(gv::GetSpeedCost(), c.speedCost);
    EXPECT_EQ(gv::GetMaxValue(), c.maxValue);
    EXPECT_EQ(gv::GetMaxCost(), c.maxCost);
    EXPECT_EQ(gv::GetCashValue(), c.cashValue);
    EXPECT_EQ(gv::GetCashCost(), c.cashCost);
  }
  // Level 0 needs 100 XP and each level adds 50: 100 + 17 * 50 = 950.
  EXPECT_EQ(gv::GetLevelMaxXP(0), 100);
  EXPECT_EQ(gv::GetLevelMaxXP(1), 150);
  EXPECT_EQ(gv::GetLevelMaxXP(17), 950);
}

TEST_F(GvTest, BossStreetsAreTwoAndSixOnly) {
  // The range runs past both boss streets, so a repeating rule such as every fourth street would
  // fail at 10.
  for (int32_t street = -1; street <= 30; ++street) {
    pd::saveData().currentStreet = street;
    EXPECT_EQ(gv::GetIsBossLevel(), (street == 2 || street == 6) ? 1 : 0) << street;
  }
}

TEST_F(GvTest, GunIdPrefersTheLentGun) {
  pd::saveData().currentGun = 3;
  EXPECT_EQ(gv::GetGunID(), 3);
  gv::tempOfferGunID = 9;
  EXPECT_EQ(gv::GetGunID(), 9);
  // Gun 0 is a valid loan and only -1 means none; a check for a positive id would fall back to gun
  // 3 here.
  gv::tempOfferGunID = 0;
  EXPECT_EQ(gv::GetGunID(), 0);
  gv::tempOfferGunID = -1;
  EXPECT_EQ(gv::GetGunID(), 3);
}

TEST_F(GvTest, SecondsPassedTruncateTowardZero) {
  const DateTime t0 = utc_;
  struct Case {
    std::chrono::milliseconds gap;
    int32_t seconds;
  };
  // The negative gaps tell truncation from flooring, which would turn -2900 ms into -3, and 2900
  // ms rules out rounding to 3.
  const Case cases[] = {{2900ms, 2}, {-2900ms, -2}, {0ms, 0},        {999ms, 0},
                        {-999ms, 0}, {3000ms, 3},   {-3000ms, -3},   {59999ms, 59},
                        {86'400'500ms, 86400}};
  for (const Case& c : cases) {
    EXPECT_EQ(gv::GetSecondsPassed(t0, t0 + c.gap), c.seconds) << c.gap.count() << " ms";
  }
  // Sub-millisecond parts do not round up either.
  EXPECT_EQ(gv::GetSecondsPassed(t0, t0 + 2999999us), 2);
}

TEST_F(GvTest, RunTimeUsesUtc) {
  gv::ResetStartTime();
  EXPECT_EQ(gv::startedGameTime, utc_);
  EXPECT_EQ(gv::GetTimePassed(), 0);
  // 61.9 s reads as 61. The later step back of 64.5 s leaves -2.6 s, which reads as -2.
  utc_ += 61900ms;
  EXPECT_EQ(gv::GetTimePassed(), 61);
  // The clock going back (a device time change) gives a negative time, truncated toward zero.
  utc_ -= 64500ms;
  EXPECT_EQ(gv::GetTimePassed(), -2);
}

TEST_F(GvTest, LevelTimeUsesLocalTimeAndKeepsFractions) {
  gv::StartLevelTime();
  // The level clock runs on local time, so startTime can't be compared directly with a UTC value
  // such as startedGameTime.
  EXPECT_EQ(gv::startTime, utc_ + 2h);
  EXPECT_FLOAT_EQ(gv::GetLevelTime(), 0.0f);
  utc_ += 1250ms;
  EXPECT_FLOAT_EQ(gv::GetLevelTime(), 1.25f);
  utc_ += 10min;
  EXPECT_FLOAT_EQ(gv::GetLevelTime(), 601.25f);
  // A new level restarts the count.
  gv::StartLevelTime();
  utc_ += 500ms;
  EXPECT_FLOAT_EQ(gv::GetLevelTime(), 0.5f);
}

TEST_F(GvTest, ResetClothesSafeClearsTheDressingChoice) {
  gv::savedHairID = 2;
  gv::savedClothes0 = 5;
  gv::savedClothes1 = 1;
  // Not part of the dressing choice: it shows that the reset leaves other fields alone.
  gv::bulletCount = 7;
  gv::ResetClothesSafe();
  EXPECT_EQ(gv::savedHairID, -1);
  EXPECT_EQ(gv::savedClothes0, -1);
  EXPECT_EQ(gv::savedClothes1, -1);
  EXPECT_EQ(gv::bulletCount, 7);
}

TEST_F(GvTest, NameLists) {
  const std::vector<std::string_view> men{"Bob",   "Jerry", "Tony", "Ricky",  "Sammy",
                                          "Joe",   "Billy", "Matt", "Sam",    "Roger",
                                          "Sean",  "Miguel", "Willy", "Nate", "John"};
  const std::vector<std::string_view> women{"Sarah",  "Cindy",   "Rose",   "Sandra", "Donna",
                                            "Michelle", "Alexis", "Nora",  "Morgan", "Sage",
                                            "Tiffany", "Gale",   "Sharon", "Mindy"};
  // Comparing whole vectors fixes the order and the number of names as well as their spelling.
  EXPECT_EQ(std::vector<std::string_view>(gv::manNames.begin(), gv::manNames.end()), men);
  EXPECT_EQ(std::vector<std::string_view>(gv::womanNames.begin(), gv::womanNames.end()), women);
}

// Collects what visit() reports, as the automation console would see it.
struct Seen {
  std::vector<std::string> names;
  std::vector<std::string> values;
  template <class T>
  void operator()(const char* name, T& field) {
    names.emplace_back(name);
    // The bool case must come before the fallback, where to_string would print 1 or 0. Quotes keep
    // an empty string visible in the list.
    if constexpr (std::is_same_v<T, std::string>) {
      values.push_back('"' + field + '"');
    } else if constexpr (std::is_same_v<T, DateTime>) {
      values.push_back(field == DateTime{} ? "none" : "set");
    } else if constexpr (std::is_same_v<T, bool>) {
      values.push_back(field ? "true" : "false");
    } else {
      values.push_back(std::to_string(field));
    }
  }
};

TEST_F(GvTest, FieldsInOrderWithTheirLaunchDefaults) {
  // Dirty everything, then come back to the launch state.
  gv::visit([](const char*, auto& f) {
    using T = std::remove_reference_t<decltype(f)>;
    // Adding 42 takes -1 to 41 and 10 to 52, so a number that the restore missed would show up in
    // the comparison.
    if constexpr (std::is_same_v<T, std::string>) f = "x";
    else if constexpr (std::is_same_v<T, DateTime>) f = DateTime{} + 5s;
    else if constexpr (std::is_same_v<T, bool>) f = !f;
    else f = static_cast<T>(f + 42);
  });
  eng::World world;
  eng::Object* coreObj = world.create("Core");
  coreObj->setActive(false);  // never starts
  // visit does not report core, so it is filled and checked separately.
  gv::core = coreObj->add<Core>();
  ASSERT_TRUE(gv::core);
  gv::RestoreDefaults();
  EXPECT_FALSE(gv::core);

  Seen seen;
  gv::visit(seen);
  const std::vector<std::string> names{
      "GAOK",          "hasAskedRate",  "startedGameTime", "gameIsOver",     "deviceMode",
      "playerHealth",  "maxLevels",     "streetMax",       "isGunShop",      "isStorage",
      "isSafeHouse",   "isBoss",        "savedHairID",     "savedClothes0",  "savedClothes1",
      "laserRounds",   "cityMax",       "bulletCount",     "bulletMax",      "reloadSpeed",
      "runnerLoadPath", "zombieColorID", "streetProgress", "tempOfferGunID", "didRetry",
      "debugZombiePath", "doubleSpeedActive", "startTime"};
  // Values pair with names by position: the twentieth, 3.000000, belongs to reloadSpeed, with the
  // six decimals to_string gives a float.
  const std::vector<std::string> values{
      "false", "false", "none", "false", "\"normal\"", "10", "2",  "2",      "0",     "0",
      "0",     "0",     "-1",   "-1",    "-1",       "0",  "9",  "0",      "100",   "3.000000",
      "\"\"",  "0",     "0",    "-1",    "false",    "\"\"", "false", "none"};
  EXPECT_EQ(seen.names, names);
  EXPECT_EQ(seen.values, values);
}

}  // namespace
}  // namespace sr
