// The gun, its magazine, the reload, hit feedback and zombie behaviour in a running level.
#include "LevelTestSupport.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunList.h"
#include "game/combat/HitFeedback.h"

namespace sr::test {
namespace {

class Combat : public LevelFixture {
 protected:
  void WithGun(int id) {
    pd::saveData().currentGun = id;
    Rebuild(false);
  }
  BulletMeter& Meter() { return *core_->mainUI->bullets; }
  Reloader& TheReloader() { return *core_->mainUI->reloader; }
  void Place(Zombie& z, float x) {
    eng::vec3 p = z.object()->localPosition();
    p.x = x;
    z.object()->setLocalPosition(p);
  }
};

TEST_F(Combat, AMagazineOfThirteenOrMoreIsDrawnInTwoColumns) {
  StartWith(Detail(0, 1));
  struct Case {
    int gun;
    size_t icons;
    bool twoColumns;
    float step;
  };
  // Pistol 12 (one column, 0.034), Repeater 30 (two, 0.017), SMG 35 in the small style (halved).
  const Case cases[] = {{0, 12, false, 0.034f}, {6, 30, true, 0.017f}, {2, 35, true, 0.0085f}};
  for (const Case& c : cases) {
    WithGun(c.gun);
    auto& icons = Meter().bullets;
    ASSERT_EQ(icons.size(), c.icons) << c.gun;
    const eng::vec3 t = Meter().bulletRef->localPosition();
    for (size_t i = 0; i < icons.size(); ++i) {
      const eng::vec3 p = icons[i]->object()->localPosition();
      const bool back = c.twoColumns && i % 2 == 1;
      EXPECT_NEAR(p.x, t.x + (back ? -0.0195f : 0.0f), 1e-6) << c.gun << " " << i;
      EXPECT_NEAR(p.y, t.y + c.step * static_cast<float>(i), 1e-5) << c.gun << " " << i;
      EXPECT_NEAR(icons[i]->object()->localEulerAngles().z, 79.745f, 1e-4);
      EXPECT_EQ(icons[i]->bulletType, GunList::guns[static_cast<size_t>(c.gun)].ammoImage);
    }
    if (c.twoColumns) {
      // The back column is drawn behind: its icons come first among the siblings.
      EXPECT_LT(icons[1]->object()->siblingIndex(), icons[0]->object()->siblingIndex());
    }
    // Spending a round greys out the top icon only.
    Runner().WasTapped();
    EXPECT_FALSE(icons.back()->Loaded());
    EXPECT_TRUE(icons[icons.size() - 2]->Loaded());
  }
}

TEST_F(Combat, TheLaserRunsOnACharge) {
  StartWith(Detail(0, 30));  // more zombies than it can kill meanwhile
  WithGun(GunList::kLaserID);
  EXPECT_TRUE(Meter().laserMeter->activeSelf());
  EXPECT_TRUE(Meter().bullets.empty());
  LevelRunner& lr = Runner();
  lr.Firing();
  const uint64_t start = world_.physicsSteps();
  Seconds(1.0);
  EXPECT_NEAR(Meter().laserMeterFill->fillAmount, 0.5f, 0.02f);
  EXPECT_TRUE(lr.isFiring);
  // A full charge lasts 100 steps (2 s); then the gun lets go although the finger is down.
  for (int i = 0; i < 120 && lr.isFiring; ++i) Frames(1);
  EXPECT_FALSE(lr.isFiring);
  EXPECT_FLOAT_EQ(Meter().laserMeterFill->fillAmount, 0);
  EXPECT_NEAR(static_cast<double>(world_.physicsSteps() - start), 101.0, 2.0);
  // It recharges at 0.015 a step, in about 67 steps.
  const uint64_t empty = world_.physicsSteps();
  for (int i = 0; i < 120 && Meter().laserMeterFill->fillAmount < 1; ++i) Frames(1);
  EXPECT_FLOAT_EQ(Meter().laserMeterFill->fillAmount, 1);
  EXPECT_NEAR(static_cast<double>(world_.physicsSteps() - empty), 67.0, 2.0);
}

TEST_F(Combat, TheReloadEndsWithWhicheverRefillFinishesFirst) {
  StartWith(Detail(0, 1));
  struct Case {
    int gun;
    float reloadSpd;  // bar growth per step
    double endsAfter;   // seconds
  };
  // Pistol: the rounds win, 0.2 + 11 x 0.05 = 0.75 s; with a slow bar they win again.
  // Machine gun (25 rounds, 1.4 s): a bar of 1 s wins.
  const Case cases[] = {{0, 0.02f, 0.75}, {0, 0.005f, 0.75}, {5, 0.02f, 1.0}};
  for (const Case& c : cases) {
    WithGun(c.gun);
    TheReloader().reloadSpd = c.reloadSpd;
    gv::bulletCount = 1;
    Runner().WasTapped();
    ASSERT_TRUE(TheReloader().object()->activeSelf());
    EXPECT_TRUE(Runner().gun->isReloading);
    EXPECT_FALSE(core_->touchDragger->object()->activeSelf());
    Seconds(c.endsAfter - 0.06);
    EXPECT_TRUE(TheReloader().object()->activeSelf()) << c.gun << " " << c.reloadSpd;
    Seconds(0.1);
    EXPECT_FALSE(TheReloader().object()->activeSelf()) << c.gun << " " << c.reloadSpd;
    EXPECT_EQ(gv::bulletCount, gv::bulletMax);
    EXPECT_FALSE(Runner().gun->isReloading);
    EXPECT_TRUE(core_->touchDragger->object()->activeSelf());
  }
}

struct FadeCase {
  int counter;
  float alpha;
  bool warning;
};

TEST_F(Combat, TheDangerEdgesFollowTheCounter) {
  StartWith(Detail(0, 1));
  DamageFader& f = *core_->damageFader;
  const FadeCase cases[] = {{1000, 0, false}, {750, 0.5f, false}, {701, 0.598f, false},
                            {699, 0.602f, true}, {500, 1, true},   {100, 1, true}};
  for (const FadeCase& c : cases) {
    Runner().deathCounter = c.counter;
    f.SetFade();
    EXPECT_NEAR(f.damageLeft->color.a, c.alpha, 1e-3) << c.counter;
    EXPECT_NEAR(f.damageRight->color.a, c.alpha, 1e-3) << c.counter;
    EXPECT_EQ(f.dangerTxt->object()->activeSelf(), c.warning) << c.counter;
  }
}

TEST_F(Combat, FloatingNumbersShowThePowerAndVanish) {
  StartWith(Detail(0, 1));
  TouchDragger& td = *core_->touchDragger;
  eng::Object* parent = td.textSpamRef->object()->parent();
  const int before = parent->childCount();
  td.FireTextSpam("10", false);
  td.FireTextSpam("20", true);
  ASSERT_EQ(parent->childCount(), before + 2);
  auto* body = parent->child(before)->get<UITextSpam>();
  auto* head = parent->child(before + 1)->get<UITextSpam>();
  Seconds(0.5);
  EXPECT_EQ(body->txt->text, "10");
  EXPECT_NEAR(body->object()->localScale().x, 1.2f, 1e-4);
  EXPECT_NEAR(head->object()->localScale().x, 1.5f, 1e-4);
  EXPECT_EQ(head->txt->color, Util::GetColor("FF6E97"));
  Seconds(0.75);
  EXPECT_EQ(parent->childCount(), before);
}

TEST_F(Combat, AHeadHitCountsDouble) {
  StartWith(Detail(4, 1));  // a "bomb" zombie: 3 hit points
  Zombie& z = *Runner().zombies[0];
  EXPECT_EQ(z.health, 3);
  z.HitMe(z.object()->position(), true);
  EXPECT_EQ(z.health, 1);
  z.HitMe(z.object()->position(), true);
  EXPECT_TRUE(z.isDestroyed);
}

TEST_F(Combat, EachKindWalksAtItsOwnPaceTwiceAsFastFarAway) {
  struct Case {
    int kind;
    float perSecond;  // units a second nearer than x -40
  };
  // Basic 4, ghoul and bat 8, the walking bomb 6; the "bomb" kind is no walking bomb.
  const Case cases[] = {{0, 4}, {3, 8}, {5, 8}, {9, 6}, {4, 4}};
  for (const Case& c : cases) {
    StartWith(Detail(c.kind, 1));
    Seconds(1.6);  // a flyer's fly-in is over
    Zombie& z = *Runner().zombies[0];
    for (const float from : {-30.0f, -70.0f}) {
      Place(z, from);
      for (int step = 0; step < 50; ++step) world_.frame(0.02f);
      const float want = c.perSecond * (from < -40.0f ? 2.0f : 1.0f);
      EXPECT_NEAR(z.object()->localPosition().x - from, want, 0.01f) << z.myType->_path << " from " << from;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Combat, ZombiesStandAtTheVehicleWithoutCatchingBelowAHundredLevels) {
  StartWith(Detail(0, 1), 50);
  LevelRunner& lr = Runner();
  Zombie& z = *lr.zombies[0];
  Place(z, -12);
  Seconds(30);
  EXPECT_GT(z.object()->localPosition().x, Zombie::kDangerX);
  EXPECT_LE(z.object()->localPosition().x, Zombie::kStopX + 0.01f);
  EXPECT_TRUE(lr.isHitting);
  EXPECT_FALSE(lr.caughtPlayer);
  EXPECT_TRUE(lr.mainChar0->activeSelf());  // the vehicle did not blow up
  EXPECT_EQ(lr.rescueState, 0);
}

TEST_F(Combat, FromAHundredLevelsAZombieAtTheVehicleEndsTheLevel) {
  StartWith(Detail(0, 1), 100);
  LevelRunner& lr = Runner();
  Zombie& z = *lr.zombies[0];
  Place(z, -6);
  lr.deathCounter = 0;
  Frames(5);
  // No survivor to catch: the vehicle explodes.
  EXPECT_FALSE(lr.mainChar0->activeSelf());
  EXPECT_TRUE(lr.zombies.empty());
}

TEST_F(Combat, TheWalkingBombStopsJustShortOfTheVehicle) {
  LevelDetail d = Detail(0, 1);
  d.sendBomber = 1;
  StartWith(d, 20);
  LevelRunner& lr = Runner();
  Zombie* bomber = nullptr;
  for (auto& z : lr.zombies)
    if (z->myType->isBomb) bomber = z.get();
  ASSERT_NE(bomber, nullptr);
  Place(*bomber, -8);
  Seconds(10);
  const float x = bomber->object()->localPosition().x;
  EXPECT_GT(x, Zombie::kBombStopX);
  EXPECT_LT(x, Zombie::kBombStopX + 0.05f);
  Seconds(5);
  EXPECT_FLOAT_EQ(bomber->object()->localPosition().x, x);
  EXPECT_TRUE(lr.mainChar0->activeSelf());
}

}  // namespace
}  // namespace sr::test

#include "engine/ui/UiInput.h"

namespace sr::test {
namespace {

class Touch : public LevelFixture {};

TEST_F(Touch, TheReticleMovesTwiceTheFingerAndStaysInItsBox) {
  pd::saveData().autoAim = 0;  // the reticle rests where the player leaves it
  StartWith(Detail(0, 5));
  eng::UiInput& ui = world_.system<eng::UiInput>();
  TouchDragger& td = *core_->touchDragger;
  LevelRunner& lr = Runner();
  const eng::vec3 home = td.dragRef->localPosition();
  EXPECT_EQ(home, TouchDragger::kHome);

  ui.pointerDown(0, {540, 800});
  Frames(1);
  EXPECT_TRUE(lr.isFiring);
  EXPECT_EQ(td.dragRef->localPosition(), home);  // the press itself moves nothing
  ui.pointerMove(0, {560, 800});  // past the drag threshold: begin-drag and drag together
  Frames(1);
  ui.pointerMove(0, {590, 780});
  Frames(1);
  const eng::vec3 p = td.dragRef->localPosition();
  EXPECT_FLOAT_EQ(p.x, home.x + 2 * 30);
  EXPECT_FLOAT_EQ(p.y, home.y - 2 * 20);
  // The aim marker follows on its plane.
  EXPECT_NEAR(lr.target->localPosition().z, p.x * 0.008f - 0.3f, 1e-4);
  EXPECT_NEAR(lr.target->localPosition().y, p.y * 0.008f - 5.2f, 1e-4);

  // Holding still keeps firing at the same place.
  const int bullets = gv::bulletCount;
  Seconds(1);
  EXPECT_LT(gv::bulletCount, bullets);
  EXPECT_EQ(td.dragRef->localPosition(), p);

  ui.pointerMove(0, {1500, 3000});
  Frames(1);
  EXPECT_FLOAT_EQ(td.dragRef->localPosition().x, TouchDragger::kMaxX);
  EXPECT_FLOAT_EQ(td.dragRef->localPosition().y, TouchDragger::kMaxY);
  ui.pointerUp(0, {1500, 3000});
  Frames(1);
  EXPECT_FALSE(lr.isFiring);
}

TEST_F(Touch, AutoAimGlidesOntoTheNearestZombieWhileTheFingerIsUp) {
  StartWith(Detail(0, 3));
  LevelRunner& lr = Runner();
  TouchDragger& td = *core_->touchDragger;
  for (auto& z : lr.zombies) z->isFake = true;  // hold still
  lr.zombies[1]->object()->setLocalPosition({-15, -5.51f, 1.5f});
  td.CheckAim(false);  // picks again, as after a reload: the greatest local x wins
  Frames(40);
  ASSERT_TRUE(td.aimingHead);
  EXPECT_EQ(td.aimingHead->parentZombie.get(), lr.zombies[1].get());
  const eng::vec3 want = core_->mainCamera->worldToScreenPoint(td.aimingHead->object()->position());
  const eng::vec3 have = td.dragRef->position();
  EXPECT_NEAR(have.x, want.x, 2.0f);
  EXPECT_NEAR(have.y, want.y, 2.0f);
}

}  // namespace
}  // namespace sr::test
