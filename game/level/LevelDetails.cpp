#include "game/level/LevelDetails.h"

#include <array>

#include "engine/core/Random.h"
#include "game/core/DataManager.h"
#include "game/enemies/ZombieTypes.h"

namespace sr {

namespace {

constexpr int32_t kBlank = -2;  // keep the record's default

struct FixedLevel {
  int kind;
  int32_t sendCount, sendMore, sendMoreCount, extra, sendBomber, eliteCount;
};

// The tutorial run: each row introduces a kind or an attack.
constexpr std::array<FixedLevel, LevelDetails::kFixedLevels> kFixed{{
    // kind, sendCount, sendMore, sendMoreCount, extra, sendBomber, eliteCount
    {0, 1, 2, 3, 0, kBlank, 0},            // basic
    {0, 3, 1, 5, 0, kBlank, 0},            // basic
    {1, 4, 1, 8, 0, kBlank, 0},            // among
    {1, 5, 0, kBlank, 3, kBlank, 0},       // among, window attack
    {0, 15, 1, kBlank, 0, 1, 0},           // basic, first bomber
    {3, 7, 0, kBlank, 4, kBlank, 0},       // ghoul, hangers
    {0, 10, 0, kBlank, 0, kBlank, 0},      // basic
    {0, 5, 0, kBlank, 0, kBlank, 1},       // basic, first elite
    {6, 1, 0, 0, 0, kBlank, 0},            // blob (splitter)
    {0, 10, 0, 0, 0, 1, 0},                // basic, bomber
    {5, 12, 1, 8, 0, kBlank, kBlank},      // bat
    {2, 12, 0, 0, 2, kBlank, kBlank},      // stick, zombie car
    {5, 12, 1, 8, 0, kBlank, kBlank},      // bat
    {1, 12, 0, 0, 0, kBlank, 2},           // among
    {3, 15, 0, 0, 1, kBlank, 0},           // ghoul, wave
}};

void Set(int32_t& field, int32_t value) {
  if (value != kBlank) field = value;
}

void FillFixed(LevelDetail& d, const FixedLevel& row) {
  d._zomb = &ZombieTypes::zombies[static_cast<std::size_t>(row.kind)];
  Set(d.sendCount, row.sendCount);
  Set(d.sendMore, row.sendMore);
  Set(d.sendMoreCount, row.sendMoreCount);
  Set(d.extra, row.extra);
  Set(d.sendBomber, row.sendBomber);
  Set(d.eliteCount, row.eliteCount);
}

// The order of draws is fixed so that a seed replays the same levels.
void FillRandom(LevelDetail& d) {
  eng::Random& rnd = eng::random();
  d._zomb = &ZombieTypes::zombies[static_cast<std::size_t>(
      rnd.range(0, ZombieTypes::RandomRowCount()))];
  d.sendMore = rnd.range(0, 1);  // always 0, but the draw is kept
  d.extra = rnd.range(0, 3);     // none, wave or zombie car
  d.sendCount = rnd.range(8, 15);
  d.sendMoreCount = rnd.range(5, 10);
  d.eliteCount = rnd.range(0, 2);
}

}  // namespace

std::shared_ptr<LevelDetail> LevelDetails::GetLevelDetails() {
  if (savedLevel == 1 && cachedDetail) return cachedDetail;

  auto detail = std::make_shared<LevelDetail>();
  const int32_t n = pd::saveData().hiddenLevelID;
  if (n >= 0 && n < kFixedLevels) {
    FillFixed(*detail, kFixed[static_cast<std::size_t>(n)]);
  } else if (n >= kFixedLevels) {
    FillRandom(*detail);
  }
  savedLevel = 1;
  cachedDetail = detail;
  return detail;
}

}  // namespace sr
