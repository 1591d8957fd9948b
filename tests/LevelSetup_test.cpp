// Level setup and the run loop, through the real level template and zombies.
#include <cmath>

#include "LevelTestSupport.h"

namespace sr::test {
namespace {

class LevelSetup : public LevelFixture {};

TEST_F(LevelSetup, LevelZeroHasOneZombieThenTwoRoundsOfThree) {
  StartAt(0);
  LevelRunner& lr = Runner();
  ASSERT_EQ(lr.zombies.size(), 1u);
  const eng::vec3 p = lr.zombies[0]->object()->localPosition();
  EXPECT_GE(p.x, -30.0f);
  EXPECT_LE(p.x, -10.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(lr.aliveZombies, 1);
  EXPECT_FLOAT_EQ(Bar().maxBar, 7);  // 1 + 2 rounds x 3
  EXPECT_FALSE(lr.grenadeExplode->bomb->activeSelf());

  Kill(*lr.zombies[0]);
  // The first round waits 1 s after the street is cleared, then comes in 0.3 s apart.
  EXPECT_EQ(lr.sendMoreCounter, 2);
  Seconds(0.95);
  EXPECT_EQ(lr.zombies.size(), 1u);
  Seconds(0.1);
  EXPECT_EQ(lr.sendMoreCounter, 1);
  EXPECT_EQ(lr.aliveZombies, 3);
  Seconds(0.7);
  ASSERT_EQ(lr.zombies.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    Zombie& z = *lr.zombies[i];
    EXPECT_GE(z.object()->localPosition().x, -20.0f);
    EXPECT_LE(z.object()->localPosition().x, -10.0f);
  }
  // They came in from both sides of the street, alternating.
  EXPECT_EQ(lr.altSide3, 1);
  // No grenade charge on the first level.
  EXPECT_EQ(lr.grenadeExplode->bombCounter, 0);
  KillAll();
  Seconds(2);
  KillAll();
  EXPECT_EQ(lr.sendMoreCounter, 0);
  EXPECT_EQ(lr.rescueState, 1);  // extra 0: the street is clear after the rounds
  EXPECT_FLOAT_EQ(Bar().current, 7);
}

TEST_F(LevelSetup, ZombiesTakeTheLanesInTwoAlternatingGroups) {
  StartWith(Detail(0, 9));
  const float want[9] = {-3.56f, -1.76f, 0.04f, -4.0f, -2.2f, -0.4f, 1.4f, -3.56f, -1.76f};
  const auto& zs = Runner().zombies;
  ASSERT_EQ(zs.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(zs[i]->object()->localPosition().z, want[i], 1e-4) << i;
  // And their start poses are recorded for AdjustZombies.
  EXPECT_EQ(Runner().zombiePositions.size(), 9u);
}

struct RetryCase {
  int sendCount, eliteCount, retried;
};

TEST_F(LevelSetup, ARetryPlacesSeventyPercentRoundingHalvesToEven) {
  const RetryCase cases[] = {{12, 0, 8}, {15, 0, 10}, {5, 0, 4}, {10, 0, 7}, {12, -1, 7}};
  StartWith(Detail(0, 12));
  for (const RetryCase& c : cases) {
    LevelDetails::cachedDetail = std::make_shared<LevelDetail>(Detail(0, c.sendCount, c.eliteCount));
    Rebuild(true);
    EXPECT_EQ(Runner().zombies.size(), static_cast<size_t>(c.retried)) << c.sendCount << " " << c.eliteCount;
  }
}

TEST_F(LevelSetup, ElitesAreTheLastZombiesAndStrongerAndPayMore) {
  StartAt(7);  // 5 basic zombies and one elite
  const auto& zs = Runner().zombies;
  ASSERT_EQ(zs.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(zs[i]->IsElite());
  Zombie& elite = *zs[5];
  EXPECT_TRUE(elite.IsElite());
  EXPECT_EQ(elite.health, 6);
  EXPECT_LE(std::abs(elite.object()->localPosition().z), 1.5f);
  EXPECT_NEAR(elite.rig->localScale().x, 1.2f * zs[0]->rig->localScale().x, 1e-4);

  const int64_t before = pd::saveData().gold;
  Kill(*zs[0]);
  EXPECT_EQ(pd::saveData().gold, before + 1);
  Kill(elite);
  EXPECT_EQ(pd::saveData().gold, before + 26);
  EXPECT_FALSE(elite.IsElite());  // the icon goes with the kill
}

TEST_F(LevelSetup, AnEliteCountOfMinusOneMeansOneFewerAndNoElite) {
  StartAt(10);
  EXPECT_EQ(Runner().zombies.size(), 11u);
  for (auto& z : Runner().zombies) EXPECT_FALSE(z->IsElite());
}

TEST_F(LevelSetup, TheLevelBarCountsEveryZombieTheLevelWillSend) {
  StartAt(5);  // 7 ghouls and the hanging zombies
  EXPECT_FLOAT_EQ(Bar().maxBar, 19);
}

TEST_F(LevelSetup, WithoutASurvivorTheDangerCounterRecoversAndDrains) {
  StartWith(Detail(0, 1));
  LevelRunner& lr = Runner();
  lr.zombies[0]->isFake = true;  // it stays where it is: only the test hits the vehicle
  EXPECT_EQ(lr.deathCounter, 1000);
  lr.isHitting = true;
  uint64_t steps = world_.physicsSteps();
  Frames(60);  // each step +1 (capped at the maximum), then -2 while a zombie is at the vehicle
  steps = world_.physicsSteps() - steps;
  EXPECT_EQ(lr.deathCounter, 999 - static_cast<int>(steps));
  lr.isHitting = false;
  Frames(120);
  EXPECT_EQ(lr.deathCounter, 1000);  // recovers, capped at the maximum
}

TEST_F(LevelSetup, HoldingFireShootsAtTheGunsRate) {
  StartWith(Detail(0, 3));
  pd::saveData().currentGun = 0;  // pistol, fire rate -4: a shot every 11 steps
  Rebuild(false);
  LevelRunner& lr = Runner();
  const int start = gv::bulletCount;
  lr.Firing();
  Seconds(1.0);  // 50 steps
  lr.StopFiring();
  EXPECT_EQ(start - gv::bulletCount, 5);  // steps 1, 12, 23, 34, 45
  // A tap is one shot at once, whatever the countdown.
  const int before = gv::bulletCount;
  lr.WasTapped();
  EXPECT_EQ(gv::bulletCount, before - 1);
}

TEST_F(LevelSetup, ASurvivorInTheLineOfFireBlocksHeldFireButNotATap) {
  StartWith(Detail(0, 3));
  LevelRunner& lr = Runner();
  lr.ToggleTarget(false);
  const int before = gv::bulletCount;
  lr.Firing();
  Seconds(0.5);
  EXPECT_EQ(gv::bulletCount, before);
  lr.WasTapped();
  EXPECT_EQ(gv::bulletCount, before - 1);
}

}  // namespace
}  // namespace sr::test
