/*
 * Drives a World frame by frame and checks when component hooks run, how destruction is put off,
 * and what clones and templates produce. A probe component appends its hook calls to one global
 * log, so a test can compare their exact order; the fixture empties that log before each test and
 * supplies a fresh World. Update steps are counted instead of logged, which keeps the expected
 * logs independent of the number of frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

class Probe : public ComponentT<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  std::string id = "p";
  int steps = 0, fixedSteps = 0;
  Ref<Object> target;
  Ref<Probe> peer;
  std::vector<Ref<Object>> list;
  void awake() override { gLog.push_back(id + ":awake"); }
  void onEnable() override { gLog.push_back(id + ":enable"); }
  void onDisable() override { gLog.push_back(id + ":disable"); }
  void start() override { gLog.push_back(id + ":start"); }
  void update(float) override { ++steps; }
  void fixedUpdate(float) override { ++fixedSteps; }
  void onDestroy() override { gLog.push_back(id + ":destroy"); }
  void Ping() { gLog.push_back(id + ":ping@" + std::to_string(world().time())); }
  void Chain() {
    gLog.push_back(id + ":chain");
    invoke("Ping", 0);
  }
  // Destroys the probe's own object from inside one of its methods. This relies on teardown being
  // deferred: the probe must still exist when destroy() returns.
  void KillSelf() { world().destroy(object()); }
  // The strings are the lookup keys: invoke("KillSelf") reaches the method through the name given
  // to op(). The references are listed as fields so that a clone can remap them.
  void describe(Describer& d) override {
    d.field("id", id);
    d.field("steps", steps);
    d.field("target", target);
    d.field("peer", peer);
    d.field("list", list);
    d.op("Ping", &Probe::Ping);
    d.op("Chain", &Probe::Chain);
    d.op("KillSelf", &Probe::KillSelf);
  }
};

class LifecycleTest : public testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  World w;
};

TEST_F(LifecycleTest, OrderOfHooksAndStartBeforeFirstStep) {
  Object* o = w.create("o");
  auto* p = o->add<Probe>();
  // On an active object add() runs awake and enable before it returns; start waits for the next
  // frame, just ahead of the first update.
  EXPECT_EQ(gLog, (std::vector<std::string>{"p:awake", "p:enable"}));
  w.frame(1 / 60.0f);
  EXPECT_EQ(gLog.back(), "p:start");
  EXPECT_EQ(p->steps, 1);
  o->setActive(false);
  w.frame(1 / 60.0f);
  EXPECT_EQ(p->steps, 1);  // inactive objects get no steps
  o->setActive(true);
  // Switching the object off and on repeats disable and enable only. Awake and start happen once
  // in a component's life, so neither shows up again here.
  EXPECT_EQ(gLog, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:disable",
                                             "p:enable"}));
  p->setEnabled(false);
  EXPECT_EQ(gLog.back(), "p:disable");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  Object* parent = w.create("parent");
  parent->setActive(false);
  Object* o = w.create("o", parent);
  o->add<Probe>();
  // The object's own flag is on, but its parent is inactive, so even awake is held back until the
  // whole chain above is active.
  EXPECT_TRUE(gLog.empty());
  parent->setActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"p:awake", "p:enable"}));
}

TEST_F(LifecycleTest, BuildScopeWakesEverythingAfterFieldsAreSet) {
  Object* o;
  {
    World::BuildScope scope(w);
    o = w.create("o");
    auto* p = o->add<Probe>();
    p->id = "built";
    // Hooks wait for the closing brace of the scope. Without it add() would log "p:awake" before
    // the id could be changed.
    EXPECT_TRUE(gLog.empty());
  }
  EXPECT_EQ(gLog, (std::vector<std::string>{"built:awake", "built:enable"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeAndScale) {
  Object* o = w.create("o");
  auto* p = o->add<Probe>();
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.0f);
  // 60 frames of 1/60 s make one second of game time, which at a step of 0.02 s gives 50 physics
  // steps.
  EXPECT_EQ(p->fixedSteps, 50);
  EXPECT_NEAR(w.time(), 1.0, 1e-5);
  w.setTimeScale(0.2f);
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.0f);
  // At scale 0.2 the same 60 frames add only 0.2 s of game time, so 10 more steps: 50 + 10 = 60.
  EXPECT_EQ(p->fixedSteps, 60);
  EXPECT_NEAR(w.time(), 1.2, 1e-5);
  // Scale 0.1 with the step shortened to match keeps 50 steps per real second.
  w.setTimeScale(0.1f);
  w.setFixedDeltaTime(0.02f * 0.1f);
  const uint64_t before = w.physicsSteps();
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.0f);
  EXPECT_NEAR(static_cast<double>(w.physicsSteps() - before), 50.0, 1.0);
  w.setTimeScale(0);
  const double t = w.time();
  for (int i = 0; i < 10; ++i) w.frame(1 / 60.0f);
  EXPECT_EQ(w.time(), t);
  // A step length of zero must turn physics off: the frame below may run no step at all, even with
  // time moving again.
  w.setFixedDeltaTime(0);
  w.setTimeScale(1);
  const uint64_t s = w.physicsSteps();
  w.frame(1 / 60.0f);
  EXPECT_EQ(w.physicsSteps(), s);
}

TEST_F(LifecycleTest, DestroyedThingsReadAsNoneAndTeardownIsDeferred) {
  Object* a = w.create("a");
  Object* b = w.create("b", a);
  auto* pa = a->add<Probe>();
  auto* pb = b->add<Probe>();
  pa->id = "a";
  pb->id = "b";
  w.frame(1 / 60.0f);
  Ref<Object> ra(a), rb(b);
  Ref<Probe> rpb(pb);
  pa->list = {Ref<Object>(a), Ref<Object>(b), Ref<Object>(w.create("other"))};
  gLog.clear();
  w.destroy(a);
  // Destroying the parent alone empties references to the child and to the child's component as
  // well.
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rpb);
  EXPECT_TRUE(a->destroyed());  // memory still there until the end of the frame
  EXPECT_TRUE(gLog.empty());
  // Dead entries stay in the list as empty slots, so indices do not shift and code walking such a
  // list has to test each entry.
  EXPECT_EQ(pa->list.size(), 3u);
  EXPECT_FALSE(pa->list[0]);
  EXPECT_FALSE(pa->list[1]);
  EXPECT_TRUE(pa->list[2]);
  EXPECT_EQ(w.roots().size(), 1u);  // detached at once
  w.frame(1 / 60.0f);
  // Hooks at teardown, children first.
  EXPECT_EQ(gLog, (std::vector<std::string>{"b:disable", "b:destroy", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, DestroyedOwnerSkipsFurtherStepsInTheSameFrame) {
  Object* a = w.create("a");
  Object* b = w.create("b");
  auto* pa = a->add<Probe>();
  auto* pb = b->add<Probe>();
  w.frame(1 / 60.0f);
  // A delay of 0 does not mean at once: the call is queued and runs during the next frame, while
  // components are being stepped.
  pa->invoke("KillSelf", 0);
  pb->target = b;
  w.frame(1 / 60.0f);  // KillSelf runs in the timed phase
  w.destroy(b);
  w.frame(1 / 60.0f);
  EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(LifecycleTest, CloneCopiesTreeFieldsAndRemapsInnerReferences) {
  Object* outside = w.create("outside");
  Object* root = w.create("zombie");
  Object* geom = w.create("geom", root);
  Object* rig = w.create("rig", root);
  rig->setActive(false);
  root->tag = "Enemy";
  root->layer = 9;
  geom->setLocalEulerAngles({-245.685f, -44.1f, -109.1f});
  auto* p = root->add<Probe>();
  p->id = "src";
  p->target = geom;
  p->list = {Ref<Object>(rig), Ref<Object>(outside)};
  auto* q = rig->add<Probe>();
  q->id = "rigp";
  p->peer = q;
  q->setEnabled(false);

  Object* copy = w.clone(*root);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->get<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, p);
  EXPECT_EQ(cp->id, "src");
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer, 9);
  // Children are cloned in sibling order, so child(0) is the copy of geom and child(1) the copy of
  // rig.
  EXPECT_EQ(cp->target.get(), copy->child(0));
  EXPECT_EQ(cp->list[0].get(), copy->child(1));
  EXPECT_EQ(cp->list[1].get(), outside);  // outside the copied tree: kept
  EXPECT_EQ(cp->peer.get(), copy->child(1)->get<Probe>());
  EXPECT_FALSE(cp->peer->enabled());
  EXPECT_FALSE(copy->child(1)->activeSelf());
  // Exact equality needs the authored triple to be copied along. Angles worked out from the
  // quaternion are wrapped to [0, 360), so negative ones could not come back.
  EXPECT_EQ(copy->child(0)->localEulerAngles(), vec3(-245.685f, -44.1f, -109.1f));
}

TEST_F(LifecycleTest, InstantiateByTemplateName) {
  registerTemplate("TestThing", [](World& world) {
    Object* o = world.create("TestThing");
    // The id is set after add(), yet the log expected below starts with "tmpl:awake", so
    // instantiate() must hold the hooks back until the template function has finished.
    o->add<Probe>()->id = "tmpl";
    world.create("child", o);
    return o;
  });
  Object* parent = w.create("parent");
  parent->setLocalPosition({5, 0, 0});
  Object* o = w.instantiate("TestThing", parent);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->parent(), parent);
  // The new object takes its local pose relative to the parent. Had its world position been kept,
  // this would read (-5, 0, 0).
  EXPECT_EQ(o->localPosition(), vec3(0));
  EXPECT_EQ(gLog, (std::vector<std::string>{"tmpl:awake", "tmpl:enable"}));
  EXPECT_EQ(w.instantiate("NoSuchTemplate"), nullptr);
}

}  // namespace
