/*
 * Checks the gun catalogue against a second, hand-written table, and the closed formula for the
 * shot wait against a step-by-step simulation of the countdown. The last case checks which gun
 * counts as in use, through the global save record and the lent gun id.
 */
#include "game/armoury/GunList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "game/core/DataManager.h"
#include "game/core/gv.h"

namespace sr {
namespace {

struct GunCase {
  std::string_view name;
  int cost, ammo, power;
  float fireRate;
  int ammoImage, spread;
  bool isReward;
};

// Written out again rather than derived from GunList::guns, so a changed price or rate fails here
// until both tables agree. The order matters, since the row number is the gun id.
constexpr GunCase kGuns[] = {
    {"Pistol", 250, 12, 1, -4.0f, 0, 1, false},
    {"Launcher", 2500, 10, 2, 2.0f, 0, 0, true},
    {"SMG", 3850, 35, 1, 3.0f, 1, 0, true},
    {"Tactical SG", 2500, 16, 3, 0.0f, 0, 0, true},
    {"Assault", 4500, 35, 1, 3.2f, 1, 0, true},
    {"Machine Gun", 3500, 25, 2, 2.0f, 0, 0, true},
    {"Repeater", 1650, 30, 1, 1.0f, 0, 0, true},
    {"N-16", 8250, 30, 1, 2.0f, 0, 0, true},
    {"Rifle", 2000, 16, 1, -2.0f, 0, 0, true},
    {"Laser", 5500, 9999, 1, 2.0f, 0, 0, true},
    {"Mini-Gun", 2500, 60, 1, 4.0f, 1, 0, true},
    {"AK-57", 250, 30, 1, 0.0f, 0, 0, true},
    {"Kolt 45", 100, 15, 1, -2.0f, 0, 0, true},
};

TEST(GunList, CatalogueByGunID) {
  // An assert, not an expect: the loop below indexes the catalogue by this table's size and must
  // not run past its end.
  ASSERT_EQ(GunList::guns.size(), std::size(kGuns));
  for (std::size_t id = 0; id < std::size(kGuns); ++id) {
    const GunCase& c = kGuns[id];
    const GunListEntry& g = GunList::guns[id];
    SCOPED_TRACE(testing::Message() << "gun " << id);
    EXPECT_EQ(g._name, c.name);
    EXPECT_EQ(g.cost, c.cost);
    EXPECT_EQ(g.ammo, c.ammo);
    EXPECT_EQ(g.power, c.power);
    EXPECT_FLOAT_EQ(g.fireRate, c.fireRate);
    EXPECT_EQ(g.ammoImage, c.ammoImage);
    EXPECT_EQ(g.spread, c.spread);
    EXPECT_FLOAT_EQ(g.reloadSpd, 0.1f);
    EXPECT_EQ(g.isReward, c.isReward);
  }
  EXPECT_EQ(GunList::guns[GunList::kLaserID]._name, "Laser");
  EXPECT_EQ(GunList::guns[GunList::kLaserID].ammo, 9999);
}

TEST(GunList, NewEntryDefaults) {
  const GunListEntry g;
  EXPECT_EQ(g.ammo, 10);
  EXPECT_EQ(g.power, 1);
  EXPECT_EQ(g.fireRate, 0.0f);
  EXPECT_EQ(g.ammoImage, 0);
  EXPECT_EQ(g.spread, 1);
  EXPECT_FLOAT_EQ(g.reloadSpd, 0.1f);
  EXPECT_TRUE(g._name.empty());
  EXPECT_FALSE(g.isReward);
}

// The level's automatic fire, step by step: the countdown drops by one per physics step (not
// below 0) and a shot restarts it at 7 - fireRate. Returns the steps between two shots.
int SimulatedWait(float fireRate) {
  // Starting at zero makes the first shot fall on step 0, and the second one gives the interval.
  float countdown = 0.0f;
  int lastShot = -1;
  for (int step = 0; step < 100; ++step) {
    countdown = std::max(countdown - 1.0f, 0.0f);
    if (countdown == 0.0f) {
      if (lastShot >= 0) return step - lastShot;
      lastShot = step;
      // For a rate of 3.2 the countdown restarts at 3.8 and goes 2.8, 1.8, 0.8, 0, so the next
      // shot comes 4 steps later.
      countdown = 7.0f - fireRate;
    }
  }
  // Reached only if no second shot falls within the 100 steps, which none of the rates used here
  // comes near.
  return -1;
}

TEST(GunList, ShotWaitMatchesTheStepCountdown) {
  struct Case {
    float fireRate;
    int steps;
  };
  // The last rows test the lower limit: 6.5 leaves half a step, which rounds up to 1, while 7 and
  // 9 leave zero or less and still wait one step.
  const Case cases[] = {{-4.0f, 11}, {-2.0f, 9}, {0.0f, 7}, {1.0f, 6}, {2.0f, 5},
                        {3.0f, 4},  {3.2f, 4},  {4.0f, 3}, {5.0f, 2}, {6.5f, 1},
                        {7.0f, 1},  {9.0f, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GunList::ShotWaitSteps(c.fireRate), c.steps) << c.fireRate;
    EXPECT_EQ(SimulatedWait(c.fireRate), c.steps) << c.fireRate;
  }
  for (const GunListEntry& g : GunList::guns) {
    EXPECT_EQ(GunList::ShotWaitSteps(g.fireRate), SimulatedWait(g.fireRate)) << g._name;
    // Negative rates are the slow guns: more than 7 steps between shots.
    EXPECT_EQ(g.fireRate < 0, GunList::ShotWaitSteps(g.fireRate) > 7) << g._name;
  }
}

TEST(GunList, GunInUseFollowsTheLentGunFirst) {
  // The save record and the lent id are globals shared with other tests, so both are copied here
  // and put back at the end. The checks between are expects, which do not leave the test early, so
  // the restore still runs after a failure.
  const SaveData saved = pd::saveData();
  const int32_t savedOffer = gv::tempOfferGunID;
  pd::saveData().currentGun = 4;
  // With -1 no gun is lent, and the save's current gun, 4, is used.
  gv::tempOfferGunID = -1;
  EXPECT_EQ(GunList::GunInUse()._name, "Assault");
  gv::tempOfferGunID = GunList::kLaserID;
  EXPECT_EQ(GunList::GunInUse()._name, "Laser");
  gv::tempOfferGunID = 0;  // lending the pistol is still a loan
  EXPECT_EQ(GunList::GunInUse()._name, "Pistol");
  gv::tempOfferGunID = savedOffer;
  pd::saveData() = saved;
}

}  // namespace
}  // namespace sr
