// The boss street through the real level: the street's last level is won, the home screen
// brings the boss in, the gun shoots it and its thrown zombies, and the chest or the vehicle's
// explosion ends the fight.
#include "LevelTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UiInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunList.h"
#include "game/armoury/Vehicle.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossMeter.h"
#include "game/enemies/TossedZombie.h"
#include "game/screens/Home.h"
#include "game/screens/OfferPopup.h"
#include "game/screens/Retry.h"
#include "game/screens/Treasure.h"
#include "game/screens/TreasureUI.h"
#include "game/survivors/SaveQuestion.h"
#include "game/survivors/RunningMan.h"

namespace sr::test {
namespace {

class BossStreet : public LevelFixture {
 protected:
  // Boots on a boss street (city 1, street 2 unless told), wins its second level and waits
  // for the boss to begin its sequence.
  void StartBoss(int city = 1, int street = 2, int bossModelLoc = 0) {
    SaveData d = pd::saveData();
    d.currentCity = city;
    d.currentStreet = street;
    d.bossModelLoc = bossModelLoc;
    d.didAskRate = 1;  // the one-time rating question and survey were answered long ago
    d.didAskSurvey = 1;
    pd::saveData(d);
    StartWith(Detail(0, 1), 12);
    gv::streetProgress = 1;  // this is the street's second level
    KillAll();
    // Level complete after 1.5 s, home 3.3 s later, the banner 3 s, the intro 3 s, the fight
    // 1 s after that and the boss's sequence 1.5 s into it.
    // The survivor's question after level complete is answered as a player would.
    for (int i = 0; i < 60 * 20 && !(Boss() && Boss()->canMove); ++i) {
      if (core_->saveQuestion && core_->saveQuestion->object()->activeSelf() && i % 30 == 0) Press("saveQuestion0");
      Frames(1);
    }
    ASSERT_NE(Boss(), nullptr) << "the boss came in";
    ASSERT_TRUE(Boss()->canMove) << "the fight began";
  }

  class Boss* Boss() { return core_->levelRunner ? core_->levelRunner->zombieBoss.get() : nullptr; }
  TossedZombie* Thrown() {
    eng::Object* hz = Boss() ? Boss()->handZombie.get() : nullptr;
    return hz ? hz->get<TossedZombie>() : nullptr;
  }
  static BoxHitter* FindBox(eng::Object& o) {
    if (auto* b = o.get<BoxHitter>(); b && o.activeInHierarchy() && !b->isHead) return b;
    for (eng::Object* c : o.children())
      if (BoxHitter* b = FindBox(*c)) return b;
    return nullptr;
  }
  // Puts the reticle over the box and fires one round through the gun, as a tap does.
  bool ShootAt(BoxHitter& box) {
    eng::Camera* cam = core_->mainCamera.get();
    auto* col = box.object()->get<eng::BoxCollider>();
    const eng::vec3 centre = box.object()->transformPoint(col ? col->center : eng::vec3(0));
    const eng::vec3 s = cam->worldToScreenPoint(centre);
    core_->touchDragger->dragRef->setPosition({s.x, s.y, 0});
    if (gv::bulletCount <= 0) gv::bulletCount = gv::bulletMax;  // as the reload would
    const int before = gv::bulletCount;
    Runner().WasTapped();
    return gv::bulletCount == before - 1;
  }
  // A tap on the topmost shown button carrying the command, delivered as a touch would be;
  // false when no such button is shown.
  bool Press(const char* command) {
    eng::UiInput& ui = world_.system<eng::UiInput>();
    eng::PointerHandler* h = ui.findMatching(command);
    if (!h) return false;
    ui.queueEvent(*h, eng::PointerEventType::Click);
    Frames(1);
    return true;
  }
  // Waits until the boss has let go of its zombie and it is on its way (true), or gives up.
  bool WaitForFlight(double after = 1.0) {
    for (int i = 0; i < 60 * 10; ++i) {
      eng::Object* hz = Boss()->handZombie.get();
      if (hz && hz->parent() == Runner().object()) {
        Seconds(after);
        return Thrown() != nullptr;
      }
      Frames(1);
    }
    return false;
  }
  // Thirty hits through a box of the boss, then the final bullet's flight.
  void KillBoss() {
    BoxHitter* box = FindBox(*Boss()->object());
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 100 && !Boss()->isDestroyed; ++i) box->TriggerHit(box->object()->position());
    ASSERT_TRUE(Boss()->isDestroyed);
    // The bullet bursts the boss when it reaches it, or a second of game time after the shot;
    // the burst lets the camera go.
    for (int i = 0; i < 60 * 5 && core_->cameraMover->parent(); ++i) Frames(1);
    ASSERT_EQ(core_->cameraMover->parent(), nullptr);
  }
  // The street was handed to the city map (Core.OpenCity): its flags and its level are gone, or,
  // while the map is not part of the game, it says so.
  bool HandedToCity() const {
    const bool cleared = !core_->levelRunner && gv::isBoss == 0;
    return cleared || log_.count("missing collaborator: core.city (the city map)") > 0;
  }
  BossMeter& Bar() { return *core_->mainUI->bossMeter; }
  TreasureUI& ChestUI() { return *core_->mainUI->treasure; }
};

// Every hit counts one, whatever the gun's power: the pistol (1) and the tactical shotgun (3).
class BossHits : public BossStreet, public ::testing::WithParamInterface<int> {};

TEST_P(BossHits, ThirtyHitsStartTheFinalShot) {
  pd::saveData().currentGun = GetParam();
  StartBoss();
  class Boss& boss = *Boss();
  EXPECT_EQ(boss.health, 30);
  BoxHitter* box = FindBox(*boss.object());
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(ShootAt(*box)) << i;
  EXPECT_EQ(boss.health, 1);
  EXPECT_FALSE(boss.isDestroyed);
  EXPECT_NEAR(Bar().fill->fillAmount, 1.0f / 30, 1e-6);
  ASSERT_TRUE(ShootAt(*box));
  EXPECT_EQ(boss.health, 0);
  EXPECT_TRUE(boss.isDestroyed);
  EXPECT_FLOAT_EQ(Bar().fill->fillAmount, 0);
  // The camera rides the slow bullet.
  Gun& g = *Runner().gun;
  ASSERT_TRUE(g.camBullet);
  EXPECT_TRUE(g.camBullet->cameraBullet);
  EXPECT_EQ(core_->cameraMover->parent(), g.camBullet->object());
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(world_.fixedDeltaTime(), 0.005f);
  EXPECT_FALSE(Bar().object()->activeSelf());
  EXPECT_FALSE(core_->touchDragger->object()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Guns, BossHits, ::testing::Values(0, 3));

TEST_F(BossStreet, HitsWhileTheFinalBulletFliesAreIgnored) {
  StartBoss();
  class Boss& boss = *Boss();
  BoxHitter* box = FindBox(*boss.object());
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(ShootAt(*box));
  ASSERT_TRUE(boss.isDestroyed);
  Bullet* final = Runner().gun->camBullet.get();
  // The gun spends nothing and hits nothing; a hit that still arrives changes nothing.
  EXPECT_FALSE(ShootAt(*box));
  box->TriggerHit(box->object()->position());
  EXPECT_EQ(boss.health, 0);
  EXPECT_EQ(Runner().gun->camBullet.get(), final) << "no second finishing shot";
  // The burst comes once, from the bullet or its fallback a second later.
  const SaveData before = pd::saveData();
  Seconds(1.05);
  EXPECT_FALSE(Runner().gun->camBullet);
  EXPECT_EQ(pd::saveData().hiddenLevelID, before.hiddenLevelID + 1);
  Seconds(3);
  EXPECT_EQ(pd::saveData().hiddenLevelID, before.hiddenLevelID + 1);
  EXPECT_EQ(pd::saveData().savedCount, before.savedCount + 3);
  EXPECT_EQ(core_->cameraMover->parent(), nullptr) << "the camera left the bullet";
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(world_.fixedDeltaTime(), 0.02f);
}

TEST_F(BossStreet, TheThrownZombieFallsToItsFifthHit) {
  StartBoss();
  ASSERT_TRUE(WaitForFlight());
  TossedZombie& tz = *Thrown();
  EXPECT_EQ(tz.health, 6);
  EXPECT_TRUE(Boss()->isTossing);
  BoxHitter* box = FindBox(*tz.object());
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(ShootAt(*box));
  EXPECT_EQ(tz.health, 2);
  EXPECT_FALSE(tz.isDestroyed);
  ASSERT_TRUE(ShootAt(*box));
  EXPECT_FALSE(Boss()->handZombie) << "burst on the fifth hit";
  EXPECT_FALSE(Boss()->isTossing);
  EXPECT_EQ(Boss()->health, 30) << "the shots went to the thrown zombie";
  // The next throw comes 4 s later.
  Seconds(3.9);
  EXPECT_FALSE(Boss()->handZombie);
  Seconds(0.2);
  EXPECT_TRUE(Boss()->handZombie);
  EXPECT_TRUE(Boss()->isTossing);
}

// A lost fight: the throw fails, or the boss walks up to the vehicle; either way the vehicle
// explodes and the retry rebuilds the boss level. The boss comes back when the laser offer
// before the level is declined, or at once when the laser is owned and no offer comes.
class BossLost : public BossStreet, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(BossLost, TheVehicleExplodesAndTheRetryBringsTheBossBack) {
  const auto [throwFails, laserOwned] = GetParam();
  if (laserOwned) pd::saveData().gunStatus[GunList::kLaserID] = 1;
  StartBoss();
  class Boss* boss = Boss();
  if (throwFails) {
    ASSERT_TRUE(WaitForFlight(0.0));
    TossedZombie* tz = Thrown();
    Seconds(5.35);
    EXPECT_FALSE(tz->cantKill);
    Seconds(0.1);
    ASSERT_TRUE(tz->cantKill) << "too late, 5.4 s after the release";
    EXPECT_FALSE(tz->tossTarget->activeSelf());
    BoxHitter* box = FindBox(*tz->object());
    ASSERT_NE(box, nullptr);
    box->TriggerHit(box->object()->position());
    EXPECT_EQ(tz->health, 6) << "a failed throw takes no more hits";
    Seconds(0.35);
  } else {
    // Just short of the vehicle; it crawls the last bit.
    Seconds(0.2);
    boss->FinishTossExplode();
    eng::vec3 p = boss->object()->localPosition();
    p.x = Boss::kCaughtX - 0.004f;
    boss->object()->setLocalPosition(p);
    Frames(2);
    ASSERT_TRUE(boss->caughtPlayer);
    EXPECT_EQ(boss->object()->get<eng::Animator>()->currentState(), "Eat");
    Seconds(0.65);
  }
  EXPECT_TRUE(boss->object()->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(boss->object()->activeSelf()) << "the explosion hides the boss";
  EXPECT_FALSE(Runner().mainChar0->activeSelf());
  EXPECT_FALSE(Bar().object()->activeSelf());
  for (auto& m : Runner().crowd) EXPECT_FALSE(m->object()->activeSelf());
  Seconds(1.4);
  EXPECT_FALSE(core_->retry->object()->activeSelf());
  Seconds(1.0);
  ASSERT_TRUE(core_->retry->object()->activeSelf());
  ASSERT_TRUE(Press("retry"));
  Frames(1);
  EXPECT_TRUE(Runner().isBoss);
  EXPECT_TRUE(gv::didRetry);
  if (!laserOwned) {
    EXPECT_EQ(Boss(), nullptr) << "the offer comes first";
    ASSERT_TRUE(core_->offer->object()->activeSelf());
    Seconds(2.05);
    ASSERT_TRUE(Press("OfferNo"));
  }
  ASSERT_NE(Boss(), nullptr) << "the boss is back";
  EXPECT_TRUE(Boss()->object()->activeSelf());
  EXPECT_EQ(Boss()->health, Boss()->healthMax) << "a fresh boss";
  EXPECT_FALSE(Boss()->caughtPlayer);
  Seconds(3 + 1 + 1.6);
  EXPECT_TRUE(Boss()->canMove);
  EXPECT_TRUE(core_->touchDragger->object()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Ways, BossLost, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// Each defeat moves the next boss to the next body, back to the first after the third.
class BossBodies : public BossStreet, public ::testing::WithParamInterface<int> {};

TEST_P(BossBodies, EachDefeatWearsTheNextBody) {
  const int loc = GetParam();
  StartBoss(1, 6, loc);
  class Boss& boss = *Boss();
  ASSERT_EQ(boss.bossVariations.size(), 3u);
  EXPECT_EQ(boss.geom.get(), boss.bossVariations[static_cast<size_t>(loc)].get());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(boss.bossVariations[i]->activeSelf(), static_cast<int>(i) == loc) << i;
  KillBoss();
  EXPECT_EQ(pd::saveData().bossModelLoc, (loc + 1) % 3);
}

INSTANTIATE_TEST_SUITE_P(Locs, BossBodies, ::testing::Values(0, 1, 2));

TEST_F(BossStreet, TheAmongVariantWalksButNeverThrows) {
  StartBoss(0, 2);
  class Boss& boss = *Boss();
  ASSERT_TRUE(boss.isAmong);
  EXPECT_TRUE(boss.amongRoot->activeSelf());
  EXPECT_FALSE(boss.bossRoot->activeSelf());
  EXPECT_EQ(boss.geom.get(), boss.amongGeom.get());
  ASSERT_FALSE(Runner().zombies.empty());
  for (auto& z : Runner().zombies) EXPECT_TRUE(z->KindIs("among") && z->isFake);
  // A fixed step per frame, whatever the time scale.
  const float x0 = boss.object()->localPosition().x;
  Frames(10);
  EXPECT_NEAR(boss.object()->localPosition().x, x0 + 10 * Boss::kFarStep, 1e-4);
  world_.setTimeScale(0.5f);
  Frames(10);
  EXPECT_NEAR(boss.object()->localPosition().x, x0 + 20 * Boss::kFarStep, 1e-4);
  world_.setTimeScale(1);
  Seconds(8);
  EXPECT_FALSE(boss.handZombie);
  EXPECT_FALSE(boss.isTossing);
  KillBoss();
  EXPECT_EQ(boss.amongRef->currentState(), "Death");
  EXPECT_NE(boss.object()->get<eng::Animator>()->currentState(), "Death");
}

TEST_F(BossStreet, TheBurstBooksTheStreetOnce) {
  StartBoss();
  const SaveData before = pd::saveData();
  KillBoss();
  const SaveData& now = pd::saveData();
  EXPECT_EQ(now.hiddenLevelID, before.hiddenLevelID + 1);
  EXPECT_EQ(now.currentStreet, before.currentStreet + 1);
  EXPECT_EQ(now.cityProgress, before.cityProgress + 1);
  EXPECT_EQ(now.totalStreetCount, before.totalStreetCount + 1);
  EXPECT_EQ(now.savedCount, before.savedCount + 3) << "the spectators count as rescued";
  const SaveData file = ReadSave();
  EXPECT_EQ(file.hiddenLevelID, now.hiddenLevelID);
  EXPECT_EQ(file.currentStreet, now.currentStreet);
  EXPECT_EQ(file.savedCount, now.savedCount);
  EXPECT_EQ(file.bossModelLoc, 1);
  // The three spectators cheer.
  ASSERT_EQ(Runner().crowd.size(), 3u);
  Seconds(0.5);
  for (auto& m : Runner().crowd) {
    EXPECT_TRUE(m->object()->activeSelf());
    EXPECT_NE(m->object()->get<eng::Animator>()->currentState().find("Cheer"), std::string_view::npos);
  }
}

// The chest lands 3 s after the burst; its open button shows 2 s later, the decline 2 s after
// that. Opened, one newcomer joins and the map follows 5 s later; declined, none, at once.
class BossChest : public BossStreet, public ::testing::WithParamInterface<bool> {};

TEST_P(BossChest, OpenedOrDeclined) {
  const bool open = GetParam();
  StartBoss();
  KillBoss();
  const SaveData before = pd::saveData();
  Seconds(2.85);
  EXPECT_FALSE(ChestUI().object()->activeSelf());
  Seconds(0.15);
  ASSERT_TRUE(ChestUI().object()->activeSelf());
  Treasure& chest = *Runner().treasure;
  EXPECT_EQ(chest.object()->parent(), Runner().tractor->object()) << "it lands on the vehicle";
  EXPECT_FALSE(Press("TreasureOpen"));
  Seconds(1.9);
  EXPECT_FALSE(Press("TreasureOpen")) << "not before 2 s";
  Seconds(0.15);
  EXPECT_TRUE(ChestUI().openBtn->activeSelf());
  const std::string& rank = ChestUI().txt->text;
  ASSERT_EQ(rank.rfind("You Beat <color=#FFFE00>", 0), 0u) << rank;
  const int n = std::stoi(rank.substr(std::string("You Beat <color=#FFFE00>").size()));
  EXPECT_TRUE(n >= 35 && n <= 94) << n;
  EXPECT_FALSE(Press("TreasureNoThanks")) << "not before 4 s";
  if (open) {
    ASSERT_TRUE(Press("TreasureOpen"));
    EXPECT_TRUE(chest.runner->object()->activeSelf());
    EXPECT_FALSE(ChestUI().openBtn->activeSelf());
    EXPECT_EQ(pd::saveData().savedCount, before.savedCount + 1);
    EXPECT_EQ(pd::saveData().safeHousePeoplePre.size(), before.safeHousePeoplePre.size() + 1);
    EXPECT_EQ(pd::saveData().safeHousePeoplePre.back(), "RunningMan");
    EXPECT_EQ(pd::saveData().safeHousePeoplePreHat.size(), before.safeHousePeoplePreHat.size() + 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(ChestUI().speechBubble->localScale().x, 0);
    EXPECT_NEAR(ChestUI().thanksBubble->localScale().x, TreasureUI::kThanksScale, 1e-4);
    Seconds(3.9);
    EXPECT_FALSE(HandedToCity()) << "the survivor shows for 5 s";
    Seconds(0.15);
  } else {
    Seconds(2);
    EXPECT_FALSE(HandedToCity());
    ASSERT_TRUE(Press("TreasureNoThanks"));
    EXPECT_EQ(pd::saveData().savedCount, before.savedCount);
    EXPECT_EQ(pd::saveData().safeHousePeoplePre.size(), before.safeHousePeoplePre.size());
  }
  // Handed over to the city map, the chest overlay closed, the boss gone, the record saved.
  EXPECT_TRUE(HandedToCity());
  EXPECT_FALSE(ChestUI().object()->activeSelf());
  EXPECT_FALSE(core_->levelRunner && core_->levelRunner->zombieBoss);
  EXPECT_EQ(ReadSave().safeHousePeoplePre.size(), pd::saveData().safeHousePeoplePre.size());
}

INSTANTIATE_TEST_SUITE_P(Answers, BossChest, ::testing::Bool());

}  // namespace
}  // namespace sr::test
