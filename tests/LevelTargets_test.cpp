// Kills, splitting and grenade outcomes through the real level.
#include "LevelTestSupport.h"
#include "engine/ui/UiInput.h"
#include "game/enemies/ZombieCar.h"

namespace sr::test {
namespace {

class Targets : public LevelFixture {
 protected:
  void Place(Zombie& z, float x) {
    eng::vec3 p = z.object()->localPosition();
    p.x = x;
    z.object()->setLocalPosition(p);
  }
  // Holds the finger down, pressing again after each reload, until `done` or 30 s.
  template <class Done>
  void HoldFire(const eng::vec2& finger, Done done) {
    eng::UiInput& ui = world_.system<eng::UiInput>();
    for (int frame = 0; frame < 60 * 30 && !done(); ++frame) {
      if (!Runner().isFiring && core_->touchDragger->object()->activeInHierarchy()) {
        ui.pointerUp(0, finger);
        ui.pointerDown(0, finger);
      }
      Frames(1);
    }
    ui.pointerUp(0, finger);
  }
  // Shoots at the trailer's lowest edge, below the riders, until the car blows up.
  void ShootTrailer(ZombieCar& car) {
    HoldFire(DragReticleTo(ScreenPointOn(*car.trailer, true)), [&] { return car.isDestroyed; });
  }
};

TEST_F(Targets, ABlobSplitsIntoTwoThenFourAndReportsSevenDeaths) {
  StartAt(8);  // one blob
  LevelRunner& lr = Runner();
  ASSERT_EQ(lr.zombies.size(), 1u);
  Zombie& blob = *lr.zombies[0];
  EXPECT_NEAR(blob.object()->localPosition().x, -50.0f, 0.5f);  // placed at -50, then a step's walk
  EXPECT_EQ(blob.health, 5);
  EXPECT_EQ(blob.splitCount, 2);
  EXPECT_FLOAT_EQ(Bar().maxBar, 7);
  const int64_t gold = pd::saveData().gold;
  const float scale = blob.geom->localScale().x;

  Kill(blob);  // the blob is gone at once, two halves in its place
  Frames(1);
  std::vector<Zombie*> halves = Living();
  ASSERT_EQ(halves.size(), 2u);
  for (Zombie* h : halves) {
    EXPECT_EQ(h->healthMax, 2);
    EXPECT_EQ(h->health, 2);
    EXPECT_EQ(h->splitCount, 1);
    EXPECT_NEAR(h->geom->localScale().x, 0.5f * scale, 1e-5);
  }
  EXPECT_EQ(pd::saveData().gold, gold);  // a split pays nothing
  for (Zombie* h : halves) Kill(*h);
  Frames(1);
  std::vector<Zombie*> quarters = Living();
  ASSERT_EQ(quarters.size(), 4u);
  for (Zombie* q : quarters) {
    EXPECT_EQ(q->health, 1);
    EXPECT_EQ(q->splitCount, 0);
  }
  for (Zombie* q : quarters) Kill(*q);
  EXPECT_EQ(pd::saveData().gold, gold + 4);  // only the quarters pay
  EXPECT_FLOAT_EQ(Bar().current, 7);       // every death reported once
  EXPECT_EQ(lr.aliveZombies, 0);
  EXPECT_EQ(lr.rescueState, 1);
}

TEST_F(Targets, AKillAfterTheClearChangesNothing) {
  StartWith(Detail(0, 2));
  LevelRunner& lr = Runner();
  Zombie* second = lr.zombies[1].get();
  Kill(*lr.zombies[0]);
  lr.rescueState = 1;  // as the clear leaves it
  Kill(*second);
  EXPECT_EQ(lr.aliveZombies, 1);
  EXPECT_FLOAT_EQ(Bar().current, 1);
}

TEST_F(Targets, TheGrenadeKillsWithin29OfTheVehicle) {
  StartWith(Detail(0, 4), 3);
  LevelRunner& lr = Runner();
  const float xs[4] = {-28.9f, -29.0f, -10.0f, -60.0f};
  for (int i = 0; i < 4; ++i) Place(*lr.zombies[static_cast<size_t>(i)], xs[i]);
  const int64_t gold = pd::saveData().gold;
  EXPECT_EQ(lr.GrenadeExploded(), 2);
  EXPECT_FALSE(lr.zombies[0]);
  EXPECT_TRUE(lr.zombies[1]);
  EXPECT_FALSE(lr.zombies[2]);
  EXPECT_TRUE(lr.zombies[3]);
  EXPECT_EQ(pd::saveData().gold, gold + 2);
  EXPECT_FLOAT_EQ(Bar().current, 2);  // one bar step per zombie
}

TEST_F(Targets, TheWalkingBombsBlastTakes15EitherSideAndSparesBombs) {
  LevelDetail d = Detail(0, 6);
  d.sendBomber = 1;
  StartWith(d, 3);
  LevelRunner& lr = Runner();
  ASSERT_EQ(lr.zombies.size(), 7u);
  Zombie& bomber = *lr.zombies[6];
  ASSERT_TRUE(bomber.myType->isBomb);
  Place(bomber, -40);
  const float xs[6] = {-55.0f, -54.9f, -25.1f, -25.0f, -40.0f, -10.0f};
  for (int i = 0; i < 6; ++i) Place(*lr.zombies[static_cast<size_t>(i)], xs[i]);
  EXPECT_EQ(lr.GrenadeExplodedZomb(bomber), 3);
  EXPECT_TRUE(lr.zombies[0]);
  EXPECT_FALSE(lr.zombies[1]);
  EXPECT_FALSE(lr.zombies[2]);
  EXPECT_TRUE(lr.zombies[3]);
  EXPECT_FALSE(lr.zombies[4]);
  EXPECT_TRUE(lr.zombies[5]);
  EXPECT_TRUE(lr.zombies[6]);  // the bomb itself is spared
}

TEST_F(Targets, KillingTheWalkingBombSetsOffItsBlast) {
  LevelDetail d = Detail(0, 2);
  d.sendBomber = 1;
  StartWith(d, 3);
  LevelRunner& lr = Runner();
  Zombie& bomber = *lr.zombies[2];
  Place(bomber, -30);
  Place(*lr.zombies[0], -35);
  Place(*lr.zombies[1], -50);
  Kill(bomber);
  EXPECT_FALSE(lr.zombies[0]);
  EXPECT_TRUE(lr.zombies[1]);
  EXPECT_FALSE(bomber.geom->activeSelf());
  Frames(2);
  // Its debris: at least ten pieces for a blast that killed one.
  eng::Object* blast = bomber.myGrenade->object();
  int pieces = 0;
  for (eng::Object* c : blast->children())
    if (c->activeSelf() && c->get<GrenadePiece>()) ++pieces;
  EXPECT_EQ(pieces, 20);
}

TEST_F(Targets, TheGrenadeChargesWithKillsAndIsThrownOnce) {
  StartWith(Detail(0, 10), 3);
  LevelRunner& lr = Runner();
  Grenade& g = *lr.grenadeExplode;
  for (int i = 0; i < 6; ++i) Kill(*lr.zombies[static_cast<size_t>(i)]);
  EXPECT_FALSE(core_->bombButton->activeSelf());
  Kill(*lr.zombies[6]);
  EXPECT_TRUE(core_->bombButton->activeSelf());
  EXPECT_FLOAT_EQ(g.bombFill->fillAmount, 0);
  lr.ThrowGrenade();
  EXPECT_TRUE(g.bombUsed);
  EXPECT_FALSE(core_->bombButton->activeSelf());
  Kill(*lr.zombies[7]);
  EXPECT_EQ(g.bombCounter, 7);  // kills after the throw no longer count
  // The blast goes off 1.2 s later and slows the game for a moment.
  Seconds(1.15);
  EXPECT_TRUE(lr.zombies[8]);
  Seconds(0.1);
  EXPECT_LT(world_.timeScale(), 1.0f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(world_.fixedDeltaTime(), 0.02f);
}

TEST_F(Targets, TheZombieCarExplodesOnceByRidersKingOrTrailerHits) {
  for (int how = 0; how < 3; ++how) {
    StartWith(Detail(0, 1, 0, 0, 2), 3);
    LevelRunner& lr = Runner();
    Kill(*lr.zombies[0]);  // the street is clear: the car comes
    ZombieCar* car = lr.zombieCar.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(lr.aliveZombies, 6);
    // It drives up and stops short of the vehicle.
    Seconds(12);
    EXPECT_GE(car->object()->localPosition().x, ZombieCar::kStopX);
    EXPECT_LT(car->object()->localPosition().x, ZombieCar::kStopX + 0.2f);
    if (how == 0) {
      for (auto& z : car->carZombies) Kill(*z);
    } else if (how == 1) {
      Kill(*car->zombieKing);
    } else {
      // Real shots: the gun's projectiles have to reach the trailer at its stop.
      pd::saveData().autoAim = 0;
      ShootTrailer(*car);
      EXPECT_LE(car->carHealth, 0);
      EXPECT_GT(car->carZombieCount, 0);  // the trailer's hits did it, not the riders' deaths
    }
    EXPECT_TRUE(car->isDestroyed) << how;
    EXPECT_FALSE(lr.zombieCar);
    EXPECT_EQ(lr.rescueState, 1);  // the car was the last of the street
    const float bar = Bar().current;
    // Deaths of its riders after that are not counted.
    for (auto& z : car->carZombies)
      if (z && !z->isDestroyed) Kill(*z);
    EXPECT_FLOAT_EQ(Bar().current, bar);
    TearDown();
    SetUp();
  }
}

TEST_F(Targets, TheZombieCarsRidersLandOnTheRoadWhenItExplodes) {
  pd::saveData().autoAim = 0;
  StartWith(Detail(0, 1, 0, 0, 2), 3);
  LevelRunner& lr = Runner();
  Kill(*lr.zombies[0]);
  ZombieCar& car = *lr.zombieCar;
  Seconds(12);
  // A rider shot down in the trailer stays in it while the street runs on.
  Zombie& first = *car.carZombies[0];
  const eng::vec3 seat = car.object()->inverseTransformPoint(first.object()->position());
  Kill(first);
  Seconds(1);
  EXPECT_LT(glm::length(car.object()->inverseTransformPoint(first.object()->position()) - seat), 0.01f);
  ShootTrailer(car);
  ASSERT_TRUE(car.isDestroyed);
  Seconds(0.5);  // the riders' 0.4 s throw
  const float road = lr.zombieHolder->transformPoint({0, -5.5f, 0}).y;
  const eng::vec3 wreck = lr.zombieHolder->inverseTransformPoint(car.object()->position());  // it rides its chunk
  for (size_t i = 1; i < car.carZombies.size(); ++i) {  // the first is dead and gone
    ASSERT_TRUE(car.carZombies[i]) << i;
    Zombie& z = *car.carZombies[i];
    const eng::vec3 at = lr.zombieHolder->inverseTransformPoint(z.object()->position());
    EXPECT_NEAR(z.object()->position().y, road, 0.25f) << i;
    EXPECT_LT(std::abs(at.z), 6.0f) << i;                      // on the road, beside the car
    EXPECT_NEAR(at.x, wreck.x, 5.0f) << i;
  }
  // The king, thrown off the cab roof, lies on the road as well.
  EXPECT_NEAR(car.zombieKing->object()->position().y, road, 0.4f);
}

}  // namespace
}  // namespace sr::test
