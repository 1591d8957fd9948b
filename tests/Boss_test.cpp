// The boss street through the real level: the street's last level is won, the home screen
// brings the boss in, the gun shoots it and its thrown zombies, and the chest or the vehicle's
// explosion ends the fight.
#include "LevelTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/automation/Console.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunList.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossMeter.h"
#include "game/enemies/TossedZombie.h"
#include "game/screens/Home.h"
#include "game/screens/Retry.h"
#include "game/screens/Treasure.h"
#include "game/screens/TreasureUI.h"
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
    pd::saveData(d);
    StartWith(Detail(0, 1), 12);
    gv::streetProgress = 1;  // this is the street's second level
    KillAll();
    // Level complete after 1.5 s, home 3.3 s later, the banner 3 s, the intro 3 s, the fight
    // 1 s after that and the boss's sequence 1.5 s into it.
    for (int i = 0; i < 60 * 20 && !(Boss() && Boss()->canMove); ++i) Frames(1);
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
  bool Press(const char* command) {
    const eng::Json r = world_.system<eng::Console>().handle(
        {{"cmd", "button"}, {"event", "click"}, {"command", command}});
    return r.value("ok", false);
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

}  // namespace
}  // namespace sr::test
