/*
 * Runs small scenes through the physics step and checks which trigger, collision and layer effects
 * come out, in what order, and whether they arrive at once or with the next step. Most tests build
 * a scene, attach recorders that append lines such as "zone:enter:mover" to one shared log,
 * advance some steps, then compare the log. Taking the log also empties it, so a check covers what
 * happened since the one before. Changes to transforms, layers or flags need a step before they
 * show, while hiding, disabling or destroying a side reports the exit inside that very call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/testing/PhysicsScene.h"

using namespace eng;
using eng::physics_test::Recorder;
using eng::physics_test::Scene;
using Log = std::vector<std::string>;

namespace {

// A kinematic ball that can be put anywhere.
Object* ball(Scene& s, const std::string& name, vec3 pos, float radius = 0.25f) {
  Object* o = s.w.create(name);
  o->setPosition(pos);
  o->add<SphereCollider>()->radius = radius;
  // The body is kinematic, so gravity and contacts leave the ball where a test puts it, and it
  // gives the ball the body that a trigger pair needs on one side.
  s.body(o, true);
  return o;
}

TEST(TriggerEvents, EnterStayExitFollowTheOverlap) {
  Scene s;
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
  Recorder* zr = s.record(zone, "zone");
  Object* mover = ball(s, "mover", {-3, 0, 0});
  s.record(mover, "mover");
  const struct {
    float x;
    Log expect;
    int zoneStays;
  } path[] = {
      {-3.0f, {}, 0},
      {-1.5f, {}, 0},  // 0.25 short of the face
      {-1.1f, {"zone:enter:mover", "mover:enter:zone"}, 0},
      {0.0f, {}, 1},
      {1.1f, {}, 2},
      {1.5f, {"zone:exit:mover", "mover:exit:zone"}, 2},
      {3.0f, {}, 2},
      {0.0f, {"zone:enter:mover", "mover:enter:zone"}, 2},
  };
  for (auto& p : path) {
    SCOPED_TRACE(p.x);
    mover->setPosition({p.x, 0, 0});
    s.steps(1);
    EXPECT_EQ(s.takeLog(), p.expect);
    EXPECT_EQ(zr->stays["mover"], p.zoneStays);
  }
}

// Ends an overlap in different ways and checks who hears the exit and when. A side that was hidden
// or destroyed as an object gets no exit itself. A side that lost only its collider, body or
// trigger flag still has a live object, so both sides hear it.
TEST(TriggerEvents, ExitArrivesWhenASideGoesAway) {
  using Act = std::function<void(Scene&, Object * mover, Object * zone)>;
  const struct {
    const char* name;
    Act end;
    Log expect;
    bool afterStep;  // the exit comes with the next step rather than at once
    Act restore;     // brings it back: enter again at the next step
  } cases[] = {
      {"mover hidden",
       [](Scene&, Object* m, Object*) { m->setActive(false); },
       {"zone:exit:mover"},
       false,
       [](Scene&, Object* m, Object*) { m->setActive(true); }},
      {"mover destroyed",
       [](Scene& s, Object* m, Object*) { s.w.destroy(m); },
       {"zone:exit:mover"},
       false,
       nullptr},
      {"mover collider disabled",
       [](Scene&, Object* m, Object*) { m->get<SphereCollider>()->setEnabled(false); },
       {"zone:exit:mover", "mover:exit:zone"},
       false,
       [](Scene&, Object* m, Object*) { m->get<SphereCollider>()->setEnabled(true); }},
      {"mover collider destroyed",
       [](Scene& s, Object* m, Object*) { s.w.destroy(m->get<SphereCollider>()); },
       {"zone:exit:mover", "mover:exit:zone"},
       false,
       nullptr},
      {"mover parent hidden",
       [](Scene& s, Object* m, Object*) {
         // The holder is still active when the mover is attached, so the exit comes from hiding
         // the holder, which switches the mover off through its parent.
         Object* holder = s.w.create("holder");
         m->setParent(holder);
         holder->setActive(false);
       },
       {"zone:exit:mover"},
       false,
       nullptr},
      {"mover loses its body",
       [](Scene& s, Object* m, Object*) { s.w.destroy(m->get<Rigidbody>()); },
       {"zone:exit:mover", "mover:exit:zone"},
       true,
       [](Scene& s, Object* m, Object*) { s.body(m, true); }},
      {"zone hidden",
       [](Scene&, Object*, Object* z) { z->setActive(false); },
       {"mover:exit:zone"},
       false,
       [](Scene&, Object*, Object* z) { z->setActive(true); }},
      {"zone destroyed",
       [](Scene& s, Object*, Object* z) { s.w.destroy(z); },
       {"mover:exit:zone"},
       false,
       nullptr},
      {"zone stops being a trigger",
       [](Scene&, Object*, Object* z) { z->get<BoxCollider>()->isTrigger = false; },
       {"zone:exit:mover", "mover:exit:zone"},
       true,
       [](Scene&, Object*, Object* z) { z->get<BoxCollider>()->isTrigger = true; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
    s.record(zone, "zone");
    Object* mover = ball(s, "mover", {0, 0, 0});
    s.record(mover, "mover");
    // The second step shows that a lasting overlap does not report enter again.
    s.steps(2);
    ASSERT_EQ(s.takeLog(), (Log{"zone:enter:mover", "mover:enter:zone"}));
    c.end(s, mover, zone);
    if (c.afterStep) {
      // Proves that nothing was reported by the call itself, so the exit checked below can only
      // come from the step.
      EXPECT_EQ(s.takeLog(), Log{});
      s.steps(1);
    }
    EXPECT_EQ(s.takeLog(), c.expect);
    // Further steps must not repeat an exit that was already delivered.
    s.steps(3);
    EXPECT_EQ(s.takeLog(), Log{});
    if (c.restore) {
      c.restore(s, mover, zone);
      s.steps(1);
      Log log = s.takeLog();
      // Sorted so that the check does not depend on which side is told first after a restore.
      std::sort(log.begin(), log.end());
      EXPECT_EQ(log, (Log{"mover:enter:zone", "zone:enter:mover"}));
    }
  }
}

TEST(TriggerEvents, APairReportsOnlyWhenOneSideHasABody) {
  Scene s;
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
  s.record(zone, "zone");
  Object* wall = s.box("wall", {0.5f, 0, 0});
  s.record(wall, "wall");
  Object* other = s.trigger("other", {-0.4f, 0, 0});
  s.record(other, "other");
  s.steps(3);
  EXPECT_EQ(s.takeLog(), Log{});  // static against static, trigger against trigger
  // Zone stays without a body. Once the other two have one, each of the three pairs has a body on
  // at least one side, so three enters arrive, two lines each. The exact comparison also fixes the
  // order: pairs and sides follow the order of creation.
  s.body(wall, true);
  s.body(other, true);
  s.steps(1);
  EXPECT_EQ(s.takeLog(), (Log{"zone:enter:wall", "wall:enter:zone", "zone:enter:other",
                              "other:enter:zone", "wall:enter:other", "other:enter:wall"}));
}

// The collider sits on the child and the body on its parent. The zone is told about the door, the
// object with the collider, while both door and car hear about the zone. The disabled recorder on
// the door must stay silent.
TEST(TriggerEvents, GoToEnabledComponentsOnTheColliderAndBodyObjects) {
  Scene s;
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
  s.record(zone, "zone");
  Object* car = s.w.create("car");
  s.body(car, true);
  s.record(car, "car");
  Object* door = s.w.create("door", car);
  door->setLocalPosition({0.5f, 0, 0});
  door->add<BoxCollider>();
  s.record(door, "door");
  s.record(door, "off")->setEnabled(false);
  s.steps(1);
  EXPECT_EQ(s.takeLog(), (Log{"zone:enter:door", "door:enter:zone", "car:enter:zone"}));
}

TEST(TriggerEvents, DestroyingFromInsideAHandlerIsSafe) {
  Scene s;
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(4));
  Recorder* zr = s.record(zone, "zone");
  // Destroying the other side in the middle of delivery makes the zone's exit arrive at once,
  // before m2 is handled. The destroyed ball never gets its own enter, hence no "m1:enter:zone"
  // line.
  zr->onEnter = [&](Recorder&, Collider& other) { s.w.destroy(other.object()); };
  for (const char* n : {"m1", "m2"}) s.record(ball(s, n, {0, 0, 0}), n);
  s.steps(1);
  EXPECT_EQ(s.takeLog(), (Log{"zone:enter:m1", "zone:exit:m1", "zone:enter:m2", "zone:exit:m2"}));
  s.steps(3);
  EXPECT_EQ(s.takeLog(), Log{});
  EXPECT_EQ(s.phys.stats().colliders, 1u);
  // And the other way round: the trigger removes itself while being entered.
  zr->onEnter = [&](Recorder& self, Collider&) { s.w.destroy(self.object()); };
  s.record(ball(s, "m3", {0, 0, 0}), "m3");
  s.steps(1);
  // m3 hears an exit without an enter, because the zone was gone before m3's turn. Handlers
  // therefore can't count on the two always coming in pairs.
  EXPECT_EQ(s.takeLog(), (Log{"zone:enter:m3", "m3:exit:zone"}));
  s.steps(2);
  // The one collider left is now m3's, no longer the zone's.
  EXPECT_EQ(s.phys.stats().colliders, 1u);
  EXPECT_EQ(s.phys.stats().touchingPairs, 0u);
  // A handler that switches the other side off and queries the world in between.
  Object* gate = s.trigger("gate", {10, 0, 0}, vec3(2));
  s.record(gate, "gate")->onEnter = [&](Recorder&, Collider& other) {
    other.setEnabled(false);
    s.phys.syncTransforms();
    // The ray drops from y = 5 straight through the ball's place. Rays pass triggers by, so the
    // gate can't be hit, and a miss shows that the ball's collider has already left the world.
    EXPECT_FALSE(s.phys.raycast(Ray{{10, 5, 0}, {0, -1, 0}}));
  };
  s.record(ball(s, "m4", {10, 0, 0}), "m4");
  s.steps(1);
  EXPECT_EQ(s.takeLog(), (Log{"gate:enter:m4", "gate:exit:m4", "m4:exit:gate"}));
  s.steps(2);
  EXPECT_EQ(s.takeLog(), Log{});
}

// The floor's top is at y = 0 and the crate's bottom starts at 1.5, so the crate gains speed
// before it lands and then rests with its centre at 0.5. The same hit is checked from both sides,
// and normal and relative velocity must have opposite signs.
TEST(CollisionEvents, EnterOnceWithTheContactPoint) {
  Scene s;
  Object* floor = s.box("floor", {0, -0.5f, 0}, vec3(10, 1, 10));
  Recorder* fr = s.record(floor, "floor");
  Object* crate = s.box("crate", {0, 2, 0});
  Rigidbody* rb = s.body(crate);
  Recorder* cr = s.record(crate, "crate");
  s.steps(100);
  EXPECT_EQ(s.takeLog(), (Log{"floor:hit:crate", "crate:hit:floor"}));
  EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);

  // Stops the test here if there is no hit, since reading the first element of an empty vector is
  // undefined.
  ASSERT_EQ(cr->hits.size(), 1u);
  const Collision& c = cr->hits[0];
  EXPECT_EQ(c.collider, floor->get<BoxCollider>());
  EXPECT_EQ(c.object, floor);
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_GT(c.contact(0).normal.y, 0.99f);  // away from the floor, towards the crate
  EXPECT_NEAR(c.contact(0).point.y, 0.0f, 0.05f);
  // The crate is 0.5 wide to each side of its centre, and 0.01 is slack.
  EXPECT_LT(std::abs(c.contact(0).point.x), 0.51f);
  EXPECT_EQ(c.contact(0).thisCollider, crate->get<BoxCollider>());
  EXPECT_EQ(c.contact(0).otherCollider, floor->get<BoxCollider>());
  // Other minus own: a floor at 0 minus a crate falling at -v gives +v, and from the floor's side
  // it is -v.
  EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the floor rises towards the falling crate

  ASSERT_EQ(fr->hits.size(), 1u);
  EXPECT_EQ(fr->hits[0].rigidbody, rb);
  EXPECT_LT(fr->hits[0].contact(0).normal.y, -0.99f);
  EXPECT_LT(fr->hits[0].relativeVelocity.y, -4.0f);
}

// The unit boxes stand 0.9 apart and so overlap by 0.1 from the start. A pair hits only if at
// least one side is dynamic, and then once over the two steps.
TEST(CollisionEvents, NeedADynamicBody) {
  enum Kind { Static, Kinematic, Dynamic };
  const struct {
    Kind a, b;
    bool hit;
  } cases[] = {{Static, Static, false}, {Static, Kinematic, false}, {Kinematic, Kinematic, false},
               {Static, Dynamic, true}, {Kinematic, Dynamic, true}, {Dynamic, Dynamic, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
    Scene s;
    Object* a = s.box("a", {0, 0, 0});
    Object* b = s.box("b", {0.9f, 0, 0});
    if (c.a != Static) s.body(a, c.a == Kinematic, 1, false);
    if (c.b != Static) s.body(b, c.b == Kinematic, 1, false);
    Recorder* ra = s.record(a, "a");
    s.steps(2);
    EXPECT_EQ(ra->hits.size(), c.hit ? 1u : 0u);
  }
}

// A crate settled on a floor, for changes that should drop it through.
struct Resting : Scene {
  Object* floor;
  Object* crate;
  // The crate starts with its bottom exactly on the floor's top, so the 30 steps only let it
  // settle. The default layers 3 and 4 are the ones the layer tests refer to.
  explicit Resting(int floorLayer = 3, int crateLayer = 4) {
    floor = box("floor", {0, -0.5f, 0}, vec3(10, 1, 10), floorLayer);
    crate = box("crate", {0, 0.5f, 0}, vec3(1), crateLayer);
    body(crate);
    steps(30);
  }
  // The centre rests at 0.5, so below -0.5 it has sunk a full unit and is past the middle of the
  // floor.
  bool fellThrough() { return crate->position().y < -0.5f; }
};

// Each ignored pair is tried both ways round to show that the order of layers does not matter.
// 14/14 and 15/10 use layers from ignored pairs in combinations that were not ignored, so they
// must still collide.
TEST(Layers, IgnoredPairsNeverMeet) {
  const struct {
    int floor, crate;
    bool falls;
  } cases[] = {{15, 14, true},  {14, 15, true},  {10, 17, true}, {17, 10, true},
               {14, 14, false}, {15, 10, false}, {0, 0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.floor << "/" << c.crate);
    Scene s;
    s.phys.ignoreLayerCollision(15, 14);
    s.phys.ignoreLayerCollision(10, 17);
    // The falls flag serves twice: as the expected ignore setting and as the expected outcome.
    EXPECT_EQ(s.phys.getIgnoreLayerCollision(c.floor, c.crate), c.falls);
    s.box("floor", {0, -0.5f, 0}, vec3(10, 1, 10), c.floor);
    Object* crate = s.box("crate", {0, 1, 0}, vec3(1), c.crate);
    s.body(crate);
    s.steps(50);
    if (c.falls)
      EXPECT_LT(crate->position().y, -1.0f);
    else
      EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
  }
}

TEST(Layers, IgnoredPairsRaiseNoTriggerEvents) {
  Scene s;
  s.phys.ignoreLayerCollision(15, 14);
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
  zone->layer = 15;
  s.record(zone, "zone");
  Object* m = ball(s, "m", {0, 0, 0});
  m->layer = 14;
  s.steps(2);
  EXPECT_EQ(s.takeLog(), Log{});
  // The ball hasn't moved. Leaving the ignored layer is enough for the existing overlap to be
  // reported as an enter at the next step.
  m->layer = 13;
  s.steps(1);
  EXPECT_EQ(s.takeLog(), Log{"zone:enter:m"});
}

TEST(Layers, ChangesAtRunTimeApplyAtTheNextStep) {
  const struct {
    const char* name;
    std::function<void(Resting&)> change;
  } cases[] = {
      {"floor hidden", [](Resting& r) { r.floor->setActive(false); }},
      {"floor collider disabled",
       [](Resting& r) { r.floor->get<BoxCollider>()->setEnabled(false); }},
      {"floor destroyed", [](Resting& r) { r.w.destroy(r.floor); }},
      {"floor becomes a trigger",
       [](Resting& r) { r.floor->get<BoxCollider>()->isTrigger = true; }},
      {"crate moves to an ignored layer",
       [](Resting& r) {
         // Ignoring 3/9 does nothing to the crate while it is on layer 4; the change of layer on
         // the next line is what drops it.
         r.phys.ignoreLayerCollision(3, 9);
         r.crate->layer = 9;
       }},
      {"pair ignored after they met", [](Resting& r) { r.phys.ignoreLayerCollision(3, 4); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Resting r;
    // Without this check, a crate that never rested on the floor would pass as having fallen
    // through.
    ASSERT_NEAR(r.crate->position().y, 0.5f, 0.02f);
    c.change(r);
    r.steps(30);
    EXPECT_TRUE(r.fellThrough());
  }
}

}  // namespace

namespace {

// An empty marker: having it on an object is all that Counter looks for.
struct Passenger : ComponentT<Passenger> {
  static constexpr const char* kTypeName = "Passenger";
};

// Counts passengers inside by component, as a line of fire counts people in the way.
struct Counter : ComponentT<Counter> {
  static constexpr const char* kTypeName = "Counter";
  int inside = 0;
  void onTriggerEnter(Collider& c) override {
    if (c.object()->get<Passenger>()) ++inside;
  }
  // The count stays right only if the leaving object's components can still be found during the
  // exit. If Passenger were already gone, the lookup would fail and the count would stay one too
  // high.
  void onTriggerExit(Collider& c) override {
    if (c.object()->get<Passenger>()) --inside;
  }
};

TEST(TriggerEvents, ExitOnDestroyStillTellsWhatLeft) {
  Scene s;
  Object* zone = s.trigger("zone", {0, 0, 0}, vec3(2));
  auto* counter = zone->add<Counter>();
  Object* a = ball(s, "a", {0, 0, 0});
  a->add<Passenger>();
  Object* b = ball(s, "b", {0.5f, 0, 0});
  b->add<Passenger>();
  s.steps(1);
  ASSERT_EQ(counter->inside, 2);
  // No step runs between this and the check, so the exit must be delivered inside the destroy
  // call, and hiding b below works the same way.
  s.w.destroy(a);
  EXPECT_EQ(counter->inside, 1);
  b->setActive(false);
  EXPECT_EQ(counter->inside, 0);
}

}  // namespace
