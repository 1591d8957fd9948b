#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

constexpr float kDt = 1 / 60.0f;

// Each clip stamps the arm with its id (x) and the time it was posed at (y).
std::shared_ptr<const Clip> stamp(float id, float duration) {
  return std::make_shared<ProceduralClip>(
      duration, std::vector<std::string>{"arm"}, [id](const PoseTarget& p, float t) {
        if (Object* arm = p.bone(0)) arm->setLocalPosition({id, t, 0});
      });
}

std::shared_ptr<AnimController> figureController() {
  auto c = std::make_shared<AnimController>("figure");
  c->state("Fall", stamp(3, 1.0f), false)
      .state("Idle", stamp(1, 1.0f), true)
      .state("Hit", stamp(2, 0.5f), false, "Idle")
      .entry("Idle");
  return c;
}

struct Rig {
  World w;
  Object* root = w.create("figure");
  Object* arm = w.create("arm", root);
  Object* head = w.create("head", root);
  std::shared_ptr<AnimController> ctrl = figureController();
  Animator* anim = root->add<Animator>(ctrl);
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kDt);
  }
  float clip() const { return arm->localPosition().x; }
  float posedAt() const { return arm->localPosition().y; }
};

struct AnimTest : testing::Test, Rig {};

// Restarts the hit state from inside a frame step.
struct Hitter : ComponentT<Hitter> {
  static constexpr const char* kTypeName = "Hitter";
  bool hit = false;
  void update(float) override {
    if (hit) object()->get<Animator>()->playFromStart("Hit");
    hit = false;
  }
};

TEST(Animation, EntryStateRunsInGameTimeTimesSpeedAndLoops) {
  struct Case {
    float speed, timeScale;
    int frames;
    float time;
  };
  const Case cases[] = {
      {1, 1, 30, 0.5f},     {2, 1, 15, 0.5f},   {1, 0.5f, 60, 0.5f},
      {1, 1, 75, 0.25f},    {0.5f, 0.2f, 300, 0.5f}, {1.5f, 1, 60, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " scale " << c.timeScale);
    Rig r;
    r.anim->speed = c.speed;
    r.w.setTimeScale(c.timeScale);
    r.frames(c.frames);
    EXPECT_EQ(r.anim->currentState(), "Idle");
    EXPECT_NEAR(r.anim->stateTime(), c.time, 1e-4);
    EXPECT_EQ(r.clip(), 1);
    EXPECT_NEAR(r.posedAt(), c.time, 1e-4);
  }
}

TEST_F(AnimTest, PlayRestartsOnlyAStateThatIsNotCurrent) {
  frames(30);
  anim->play("Idle");
  frames(6);
  EXPECT_NEAR(anim->stateTime(), 0.6f, 1e-4);
  anim->play("Hit");
  frames(6);
  EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-4);
  anim->play("Hit");
  frames(6);
  EXPECT_NEAR(anim->stateTime(), 0.2f, 1e-4);
  anim->playFromStart("Hit");  // hits always restart
  EXPECT_EQ(anim->stateTime(), 0);
  frames(1);
  EXPECT_NEAR(anim->stateTime(), kDt, 1e-5);
  EXPECT_EQ(clip(), 2);
}

TEST_F(AnimTest, StateEnteredDuringAFrameIsPosedAtItsStart) {
  auto* h = root->add<Hitter>();
  frames(10);
  h->hit = true;
  frames(1);
  EXPECT_EQ(clip(), 2);
  EXPECT_EQ(posedAt(), 0);
  frames(1);
  EXPECT_NEAR(posedAt(), kDt, 1e-5);
}

TEST_F(AnimTest, UnknownNamesChangeNothing) {
  anim->play("Hit");
  frames(12);
  anim->play("Nope");
  anim->playFromStart("Nope");
  EXPECT_EQ(anim->currentState(), "Hit");
  EXPECT_NEAR(anim->stateTime(), 0.2f, 1e-4);
}

TEST_F(AnimTest, HeldStateMovesOnWithTheTimeLeftOrHoldsItsLastPose) {
  anim->playFromStart("Hit");
  w.frame(0.3f);
  w.frame(0.3f);  // 0.6 s: 0.5 of the hit, then 0.1 of the idle
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-4);
  EXPECT_EQ(clip(), 1);
  EXPECT_NEAR(posedAt(), 0.1f, 1e-4);
  anim->play("Fall");
  frames(120);
  EXPECT_EQ(anim->currentState(), "Fall");
  EXPECT_EQ(anim->stateTime(), 1);
  EXPECT_EQ(clip(), 3);
  EXPECT_EQ(posedAt(), 1);
}

TEST_F(AnimTest, SpeedPersistsAcrossRestartsAndSwaps) {
  anim->speed = 2;
  anim->playFromStart("Fall");
  frames(15);
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-4);
  anim->setEnabled(false);
  anim->setEnabled(true);
  auto other = std::make_shared<AnimController>("other");
  other->state("Sit", stamp(9, 4));
  anim->setController(other);
  frames(15);
  EXPECT_EQ(anim->currentState(), "Sit");
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-4);
  EXPECT_EQ(anim->speed, 2);
}

TEST_F(AnimTest, DisablingFreezesThePoseAndReenablingStartsAtTheEntry) {
  anim->play("Fall");
  frames(30);
  anim->setEnabled(false);
  frames(30);
  EXPECT_NEAR(posedAt(), 0.5f, 1e-4);
  // Code may set bones while it is frozen (a limb held by code); nothing overwrites them.
  arm->setLocalPosition({7, 7, 7});
  anim->play("Hit");  // lost
  frames(30);
  EXPECT_EQ(arm->localPosition(), vec3(7, 7, 7));
  EXPECT_EQ(anim->currentState(), "Fall");
  anim->setEnabled(true);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(anim->stateTime(), 0);
  frames(1);
  EXPECT_EQ(clip(), 1);
}

TEST_F(AnimTest, InactiveObjectsFreezeLosePlaysAndRestartAtTheEntryWhenShown) {
  Object* holder = w.create("holder");
  root->setParent(holder, false);
  anim->play("Fall");
  frames(12);
  holder->setActive(false);
  anim->playFromStart("Hit");
  frames(30);
  EXPECT_EQ(anim->currentState(), "Fall");
  EXPECT_NEAR(anim->stateTime(), 0.2f, 1e-4);
  holder->setActive(true);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(anim->stateTime(), 0);
}

TEST_F(AnimTest, SwappingTheControllerRestartsAtItsEntry) {
  auto other = std::make_shared<AnimController>("other");
  other->state("Run", stamp(5, 1)).state("Sit", stamp(6, 1), false).entry("Sit");
  anim->play("Fall");
  frames(10);
  anim->setController(other);
  EXPECT_EQ(anim->currentState(), "Sit");
  EXPECT_EQ(anim->stateTime(), 0);
  // Swapping while hidden takes effect when shown.
  anim->play("Run");
  root->setActive(false);
  anim->setController(ctrl);
  root->setActive(true);
  EXPECT_EQ(anim->currentState(), "Idle");
  // The same asset again restarts too.
  frames(10);
  anim->setController(ctrl);
  EXPECT_EQ(anim->stateTime(), 0);
}

TEST_F(AnimTest, ClipsWriteAfterTweensAndOnlyTheirOwnBones) {
  Tweens& tw = tweens(w);
  tw.move(*arm, {50, 50, 50}, 1);
  tw.move(*head, {0, 2, 0}, 0.5f);
  frames(30);
  EXPECT_EQ(clip(), 1);  // the clip has the last word on its bone
  EXPECT_EQ(head->localPosition(), vec3(0, 2, 0));
}

TEST_F(AnimTest, GoneBonesAndAnimatorsAreSkipped) {
  w.destroy(arm);
  frames(5);
  EXPECT_EQ(anim->currentState(), "Idle");
  auto& sys = w.system<Animations>();
  EXPECT_EQ(sys.count(), 1u);
  w.destroy(root);
  frames(2);
  EXPECT_EQ(sys.count(), 0u);
}

TEST_F(AnimTest, CopiesTakeControllerAndSpeedAndDriveTheirOwnBones) {
  anim->speed = 1.5f;
  anim->play("Fall");
  frames(10);
  Object* copy = w.clone(*root);
  auto* a = copy->get<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller(), ctrl.get());
  EXPECT_EQ(a->speed, 1.5f);
  EXPECT_EQ(a->currentState(), "Idle");
  frames(20);
  EXPECT_EQ(copy->find("arm")->localPosition().x, 1);
  EXPECT_EQ(clip(), 3);
}

TEST_F(AnimTest, StateIsObservableAndWritableThroughItsFields) {
  registerController(ctrl);
  auto sitting = std::make_shared<AnimController>("sitting");
  sitting->state("Sit", stamp(6, 1));
  registerController(sitting);
  frames(6);
  Json j = componentJson(anim, 0);
  EXPECT_EQ(j["type"], "Animator");
  EXPECT_EQ(j["state"], "Idle");
  EXPECT_NEAR(j["time"].get<float>(), 0.1f, 1e-4);
  EXPECT_EQ(j["speed"], 1.0f);
  EXPECT_EQ(j["controller"], "figure");

  const auto set = [&](const char* field, const Json& v) {
    Describer d = Describer::finder(field);
    anim->describe(d);
    ASSERT_TRUE(d.found());
    std::string err;
    ASSERT_TRUE(d.found().ops->set(d.found().ptr, v, err)) << err;
  };
  set("state", "Hit");
  frames(1);
  EXPECT_EQ(anim->currentState(), "Hit");
  set("state", "Nope");
  frames(1);
  EXPECT_EQ(anim->currentState(), "Hit");
  EXPECT_EQ(componentJson(anim, 0)["state"], "Hit");
  set("controller", "sitting");
  frames(1);
  EXPECT_EQ(anim->controller(), sitting.get());
  EXPECT_EQ(anim->currentState(), "Sit");
}

// --- keyframes ---

TEST(KeyframeClip, LinearTracksHitTheKeysAndClampOutside) {
  KeyframeClip c(1);
  c.track("arm", Channel::Position, {{0.5f, {1, 2, 3}}, {0, {0, 0, 0}}, {1, {0, 0, 0}}});
  struct Probe {
    float t;
    vec3 want;
  };
  const Probe probes[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}},      {0.25f, {0.5f, 1, 1.5f}},
                          {0.5f, {1, 2, 3}}, {0.75f, {0.5f, 1, 1.5f}}, {2, {0, 0, 0}}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.t);
    const vec3 v = c.sample(0, p.t);
    EXPECT_NEAR(v.x, p.want.x, 1e-5);
    EXPECT_NEAR(v.y, p.want.y, 1e-5);
    EXPECT_NEAR(v.z, p.want.z, 1e-5);
  }
}

TEST(KeyframeClip, SmoothTracksPassThroughTheKeysWithoutCorners) {
  KeyframeClip c(1);
  const std::vector<KeyframeClip::Key> keys = {{0, {0, 0, 0}}, {0.4f, {1, 0, 0}}, {1, {0.2f, 0, 0}}};
  c.track("a", Channel::Position, keys, Interp::Smooth);
  c.track("a", Channel::Scale, keys, Interp::Linear);
  for (const auto& k : keys) EXPECT_NEAR(c.sample(0, k.t).x, k.v.x, 1e-6);
  const auto slope = [&](size_t track, float from, float to) {
    return (c.sample(track, to).x - c.sample(track, from).x) / (to - from);
  };
  const float h = 1e-4f;
  // Smooth: the same slope either side of the middle key; linear has a corner there.
  EXPECT_NEAR(slope(0, 0.4f - h, 0.4f), slope(0, 0.4f, 0.4f + h), 0.02f);
  EXPECT_GT(std::abs(slope(1, 0.4f - h, 0.4f) - slope(1, 0.4f, 0.4f + h)), 1);
  // Keys on a line stay on it.
  KeyframeClip line(1);
  line.track("a", Channel::Euler, {{0, {0, 350, 0}}, {0.5f, {0, 370, 0}}, {1, {0, 390, 0}}},
             Interp::Smooth);
  EXPECT_NEAR(line.sample(0, 0.25f).y, 360, 1e-3);
  EXPECT_NEAR(line.sample(0, 0.8f).y, 382, 1e-3);
}

TEST_F(AnimTest, KeyframeClipsPoseBonesByPathAndKeepAuthoredAngles) {
  Object* hand = w.create("hand", arm);
  auto walk = std::make_shared<KeyframeClip>(1.0f);
  walk->track("arm", Channel::Position, {{0, {0, 0, 0}}, {1, {2, 0, 0}}})
      .track("arm/hand", Channel::Euler, {{0, {0, 350, 0}}, {1, {0, 390, 0}}})
      .track("head", Channel::Scale, {{0, vec3(1)}, {1, vec3(3)}})
      .track("no/such/bone", Channel::Position, {{0, vec3(9)}});
  auto c = std::make_shared<AnimController>("walker");
  c->state("Walking", walk);
  anim->setController(c);
  frames(15);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
  EXPECT_NEAR(hand->localEulerAngles().y, 360, 1e-3);  // not wrapped to 0
  EXPECT_NEAR(head->localScale().x, 1.5f, 1e-4);
}

}  // namespace
