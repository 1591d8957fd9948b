#include "game/level/LevelDetails.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/core/Random.h"
#include "game/core/DataManager.h"
#include "game/enemies/ZombieTypes.h"

namespace sr {
namespace {

// Each test starts as if the home screen had just opened, on a fresh record and seed.
class LevelDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRecord_ = pd::saveData();
    savedRandom_ = eng::random().state();
    pd::saveData() = SaveData{};
    eng::random().reseed(1234);
    LevelDetails::savedLevel = 0;
    LevelDetails::cachedDetail.reset();
  }
  void TearDown() override {
    pd::saveData() = savedRecord_;
    eng::random().setState(savedRandom_);
    LevelDetails::savedLevel = 0;
    LevelDetails::cachedDetail.reset();
  }
  static std::shared_ptr<LevelDetail> Fresh(int32_t level) {
    pd::saveData().hiddenLevelID = level;
    LevelDetails::savedLevel = 0;  // what Home.Open does
    return LevelDetails::GetLevelDetails();
  }

 private:
  SaveData savedRecord_;
  eng::Random::State savedRandom_{};
};

struct FixedCase {
  int32_t level;
  std::string_view kind;
  int kindIndex;
  int32_t sendCount, sendMore, sendMoreCount, extra, sendBomber, eliteCount;
};

// The tutorial run as designed; blank cells in the design are the record defaults
// (sendMoreCount 3, sendBomber -1, eliteCount -1).
constexpr FixedCase kFixed[] = {
    {0, "basic", 0, 1, 2, 3, 0, -1, 0},
    {1, "basic", 0, 3, 1, 5, 0, -1, 0},
    {2, "among", 1, 4, 1, 8, 0, -1, 0},
    {3, "among", 1, 5, 0, 3, 3, -1, 0},
    {4, "basic", 0, 15, 1, 3, 0, 1, 0},
    {5, "ghoul", 3, 7, 0, 3, 4, -1, 0},
    {6, "basic", 0, 10, 0, 3, 0, -1, 0},
    {7, "basic", 0, 5, 0, 3, 0, -1, 1},
    {8, "blob", 6, 1, 0, 0, 0, -1, 0},
    {9, "basic", 0, 10, 0, 0, 0, 1, 0},
    {10, "bat", 5, 12, 1, 8, 0, -1, -1},
    {11, "stick", 2, 12, 0, 0, 2, -1, -1},
    {12, "bat", 5, 12, 1, 8, 0, -1, -1},
    {13, "among", 1, 12, 0, 0, 0, -1, 2},
    {14, "ghoul", 3, 15, 0, 0, 1, -1, 0},
};

TEST_F(LevelDetailsTest, FixedLevelsMatchTheTutorialRun) {
  for (const FixedCase& c : kFixed) {
    SCOPED_TRACE(testing::Message() << "hiddenLevelID " << c.level);
    const auto d = Fresh(c.level);
    ASSERT_NE(d->_zomb, nullptr);
    EXPECT_EQ(d->_zomb->_path, c.kind);
    EXPECT_EQ(d->_zomb, &ZombieTypes::zombies[static_cast<std::size_t>(c.kindIndex)]);
    EXPECT_EQ(d->KindIndex(), c.kindIndex);
    EXPECT_EQ(d->sendCount, c.sendCount);
    EXPECT_EQ(d->sendMore, c.sendMore);
    EXPECT_EQ(d->sendMoreCount, c.sendMoreCount);
    EXPECT_EQ(d->extra, c.extra);
    EXPECT_EQ(d->sendBomber, c.sendBomber);
    EXPECT_EQ(d->eliteCount, c.eliteCount);
  }
}

TEST_F(LevelDetailsTest, FixedLevelEdgeCases) {
  // Level 0: one basic zombie, two reinforcement rounds of three, no extra attack.
  auto d = Fresh(0);
  EXPECT_EQ(d->_zomb->_path, "basic");
  EXPECT_EQ(d->sendCount, 1);
  EXPECT_EQ(d->sendMore, 2);
  EXPECT_EQ(d->sendMoreCount, 3);
  EXPECT_EQ(d->extra, 0);

  // Level 8: a single splitter.
  d = Fresh(8);
  EXPECT_EQ(d->sendCount, 1);
  EXPECT_TRUE(d->_zomb->isSplitter);

  // Levels 10-12 keep elite -1, so the setup's count + elite puts 11 zombies in the street.
  for (int32_t level : {10, 11, 12}) {
    d = Fresh(level);
    EXPECT_EQ(d->sendCount + d->eliteCount, 11) << level;
  }
}

TEST_F(LevelDetailsTest, FixedLevelsDrawNoRandomNumbers) {
  const auto before = eng::random().state();
  for (int32_t level = 0; level < 15; ++level) Fresh(level);
  const auto after = eng::random().state();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before.s[i], after.s[i]);
}

TEST_F(LevelDetailsTest, GeneratedLevelsStayInTheirRangesAndReachEveryValue) {
  std::set<int> kinds, sendMore, extra, sendCount, sendMoreCount, elite, bomber;
  for (int i = 0; i < 2000; ++i) {
    const auto d = Fresh(15 + i % 200);
    ASSERT_NE(d->_zomb, nullptr);
    kinds.insert(d->KindIndex());
    sendMore.insert(d->sendMore);
    extra.insert(d->extra);
    sendCount.insert(d->sendCount);
    sendMoreCount.insert(d->sendMoreCount);
    elite.insert(d->eliteCount);
    bomber.insert(d->sendBomber);
    const std::string_view path = d->_zomb->_path;
    EXPECT_TRUE(path != "mini" && path != "king" && path != "exploder") << path;
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(sendMore, (std::set<int>{0}));
  EXPECT_EQ(extra, (std::set<int>{0, 1, 2}));  // never windows (3) or hangers (4)
  EXPECT_EQ(sendCount, (std::set<int>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(sendMoreCount, (std::set<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(elite, (std::set<int>{0, 1}));
  EXPECT_EQ(bomber, (std::set<int>{-1}));
}

TEST_F(LevelDetailsTest, GeneratedLevelsDrawInAFixedOrder) {
  // Replays of recorded seeds depend on the order: kind, sendMore, extra, sendCount,
  // sendMoreCount, eliteCount.
  for (uint64_t seed : {1ULL, 77ULL, 0xdeadbeefULL}) {
    eng::Random mirror(seed);
    eng::random().reseed(seed);
    const auto d = Fresh(40);
    EXPECT_EQ(d->KindIndex(), mirror.range(0, 7));
    EXPECT_EQ(d->sendMore, mirror.range(0, 1));
    EXPECT_EQ(d->extra, mirror.range(0, 3));
    EXPECT_EQ(d->sendCount, mirror.range(8, 15));
    EXPECT_EQ(d->sendMoreCount, mirror.range(5, 10));
    EXPECT_EQ(d->eliteCount, mirror.range(0, 2));
    const auto a = eng::random().state(), b = mirror.state();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.s[i], b.s[i]) << "seed " << seed;
  }
}

TEST_F(LevelDetailsTest, SameSeedReplaysTheSameRun) {
  auto run = [](uint64_t seed) {
    eng::random().reseed(seed);
    std::vector<std::array<int, 6>> out;
    for (int32_t level = 15; level < 60; ++level) {
      const auto d = Fresh(level);
      out.push_back({d->KindIndex(), d->sendMore, d->extra, d->sendCount, d->sendMoreCount,
                     d->eliteCount});
    }
    return out;
  };
  EXPECT_EQ(run(99), run(99));
  EXPECT_NE(run(99), run(100));
}

TEST_F(LevelDetailsTest, CachedUntilHomeOpens) {
  pd::saveData().hiddenLevelID = 30;
  const auto first = LevelDetails::GetLevelDetails();
  const LevelDetail drawn = *first;

  // A retry gets the same object, with the changes the level made to it, and no new draws,
  // even if the level counter moved meanwhile.
  first->sendMore = 0;
  first->sendBomber = 1;
  first->_zomb = &ZombieTypes::zombies[3];
  pd::saveData().hiddenLevelID = 2;
  const auto again = LevelDetails::GetLevelDetails();
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(again->sendBomber, 1);
  EXPECT_EQ(again->_zomb->_path, "ghoul");
  EXPECT_EQ(again->sendCount, drawn.sendCount);
  EXPECT_EQ(LevelDetails::cachedDetail.get(), first.get());
  EXPECT_EQ(LevelDetails::savedLevel, 1);

  // After Home.Open a new record is made, even on the same level; the old one stays valid for
  // whoever still holds it.
  pd::saveData().hiddenLevelID = 2;
  LevelDetails::savedLevel = 0;
  const auto fresh = LevelDetails::GetLevelDetails();
  EXPECT_NE(fresh.get(), first.get());
  EXPECT_EQ(fresh->_zomb->_path, "among");
  EXPECT_EQ(fresh->sendBomber, -1);
  EXPECT_EQ(first->sendBomber, 1);

  LevelDetails::savedLevel = 0;
  const auto sameLevel = LevelDetails::GetLevelDetails();
  EXPECT_NE(sameLevel.get(), fresh.get());
  EXPECT_EQ(sameLevel->sendCount, 4);
}

TEST_F(LevelDetailsTest, NewRecordDefaults) {
  const LevelDetail d;
  EXPECT_EQ(d._zomb, nullptr);
  EXPECT_EQ(d.sendMore, 0);
  EXPECT_EQ(d.sendMoreCount, 3);
  EXPECT_EQ(d.extra, -1);
  EXPECT_EQ(d.sendCount, -1);
  EXPECT_EQ(d.sendBomber, -1);
  EXPECT_EQ(d.eliteCount, -1);
  EXPECT_EQ(d.KindIndex(), -1);
}

}  // namespace
}  // namespace sr
