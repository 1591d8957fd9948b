/*
 * Steps small simulated worlds and compares where bodies end up, how fast they move and which
 * events they raise with values worked out by hand. Each test builds a fresh Scene, makes objects
 * with box, trigger or the world itself, adds a Rigidbody through body, and then alternates
 * changes with calls to steps, since a change to a body takes effect at the next step. Tests of
 * events attach Recorders first. They share one log per Scene, and takeLog empties it, so a check
 * sees just the events since the last call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/testing/PhysicsScene.h"

using namespace eng;
using eng::physics_test::Recorder;
using eng::physics_test::Scene;

namespace {

// Compares per component with a tolerance that grows with the length of want but not below rel
// itself. Wanting (80, 0, 0) allows 0.0008 of error; wanting zero still allows 0.00001.
void expectVec(const vec3& got, const vec3& want, float rel = 1e-5f) {
  const float tol = rel * std::max(1.0f, glm::length(want));
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Rigidbody, ForceModesChangeVelocityOverOneStep) {
  const struct {
    ForceMode mode;
    vec3 force;
    float mass, step;
    vec3 dv;
  } cases[] = {
      {ForceMode::Force, {8000, 0, 0}, 2, 0.02f, {80, 0, 0}},  // 8000 * 0.02 / 2
      {ForceMode::Force, {600, 500, -50}, 1, 0.02f, {12, 10, -1}},
      {ForceMode::Force, {0, 500, 0}, 1, 0.01f, {0, 5, 0}},  // a slowed step pushes less
      {ForceMode::Force, {25000, 0, 0}, 1000, 0.004f, {0.1f, 0, 0}},
      {ForceMode::Acceleration, {0, 10, 0}, 5, 0.02f, {0, 0.2f, 0}},
      {ForceMode::Impulse, {0, 0, 30}, 3, 0.02f, {0, 0, 10}},
      {ForceMode::VelocityChange, {1, 2, 3}, 7, 0.02f, {1, 2, 3}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.mode) << " m=" << c.mass << " step=" << c.step);
    Scene s;
    // The fixed step and the frame time are set to the same value so that one frame runs one step
    // of that length.
    s.w.setFixedDeltaTime(c.step);
    Object* o = s.box("b", {0, 0, 0});
    Rigidbody* rb = s.body(o, false, c.mass, false);
    // Gravity is off, so this step leaves the body at rest at the origin and what is read later
    // comes from the push alone.
    s.steps(1, c.step);
    rb->addForce(c.force * 0.5f, c.mode);  // two halves add up
    rb->addForce(c.force * 0.5f, c.mode);
    s.steps(1, c.step);
    expectVec(rb->velocity(), c.dv);
    // The new velocity already moves the body within the same step: 80 m/s over 0.02 s gives 1.6
    // m.
    expectVec(o->position(), c.dv * c.step);
    s.steps(1, c.step);  // used up: no second push
    expectVec(rb->velocity(), c.dv);
  }
}

// Half way out, 1 - 1.5 / 3 leaves half of 400, and 200 * 0.02 / 1 gives 4 m/s. In the lifted case
// the strength still comes from the real distance of 2, hence one third, while the direction runs
// from (0, -1, 0) to the body, hence (2, 1, 0).
TEST(Rigidbody, ExplosionPushesAwayWithLinearFalloff) {
  const vec3 up(0, 1, 0);
  const struct {
    const char* name;
    float force;
    vec3 centre;
    float radius, upwards;
    vec3 at;
    float mass;
    bool kinematic;
    vec3 dv;
  } cases[] = {
      {"half way", 400, {0, 0, 0}, 3, 0, {1.5f, 0, 0}, 1, false, {4, 0, 0}},
      {"quarter left, heavier", 800, {0, 0, 0}, 3, 0, {0, 0, -2.25f}, 2, false, {0, 0, -2}},
      {"at the centre goes straight up", 1600, {1, 1, 1}, 3, 0, {1, 1, 1}, 1, false, up * 32.0f},
      {"from one unit below",
       1000,
       {0, -1, 0},
       3,
       0,
       {0, 0, 0},
       1,
       false,
       up * (1000 * (2.0f / 3.0f) * 0.02f)},
      {"lifted by the upward modifier",
       1000,
       {0, 0, 0},
       3,
       1,
       {2, 0, 0},
       1,
       false,
       glm::normalize(vec3(2, 1, 0)) * (1000 * (1.0f / 3.0f) * 0.02f)},
      {"huge radius",
       5000,
       {0, 0, 0},
       10000,
       0,
       {3, 4, 0},
       2,
       false,
       vec3(0.6f, 0.8f, 0) * (5000 * (1 - 5.0f / 10000) * 0.02f / 2)},
      {"out of reach", 400, {0, 0, 0}, 3, 0, {3.5f, 0, 0}, 1, false, {0, 0, 0}},
      {"kinematic", 400, {0, 0, 0}, 3, 0, {1, 0, 0}, 1, true, {0, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    Object* o = s.box("b", c.at, vec3(0.2f));
    Rigidbody* rb = s.body(o, c.kinematic, c.mass, false);
    s.steps(1);
    rb->addExplosionForce(c.force, c.centre, c.radius, c.upwards);
    rb->isKinematic = false;  // a kinematic body ignored the push; it has nothing queued
    s.steps(1);
    expectVec(rb->velocity(), c.dv);
  }
}

TEST(Rigidbody, GravityAndDrag) {
  Scene s;
  Object* falling = s.box("falling", {0, 100, 0});
  Rigidbody* fr = s.body(falling);
  Object* floating = s.box("floating", {10, 100, 0});
  Rigidbody* fl = s.body(floating, false, 1, false);
  Object* dragged = s.box("dragged", {20, 100, 0});
  Rigidbody* dr = s.body(dragged, false, 1, false);
  dr->drag = 1;
  dr->setVelocity({10, 0, 0});
  // Fifty steps of 0.02 s make one second. The stepped sum drops the body 5.003 m where the
  // continuous formula gives 4.905 m, so the tolerance of 0.001 m below tells the two apart.
  s.steps(50);
  expectVec(fr->velocity(), {0, -9.81f, 0}, 1e-4f);
  // Semi-implicit Euler: the sum of 1..50 steps of g * step^2.
  EXPECT_NEAR(falling->position().y, 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
  expectVec(fl->velocity(), vec3(0));
  EXPECT_EQ(floating->position().y, 100);
  // Expects about 3.679. Multiplying by 1 - 0.02 per step would end at about 3.642, outside the
  // tolerance, so the damping has to be exponential.
  EXPECT_NEAR(dr->velocity().x, 10 * std::exp(-1.0f), 1e-3f);  // one second of drag 1
  // New gravity adds to the speed already gained: one step at 1 m/s² contributes 0.02 m/s.
  s.phys.setGravity({0, -1, 0});
  s.steps(1);
  EXPECT_NEAR(fr->velocity().y, -9.81f - 0.02f, 1e-4f);
}

TEST(Rigidbody, KinematicCanBeToggledAtAnyTime) {
  Scene s;
  Object* o = s.box("b", {0, 5, 0});
  Rigidbody* rb = s.body(o, true);
  s.steps(10);
  // Exact comparison is right here, because a kinematic body's pose is read from the object and
  // not written back to it.
  EXPECT_EQ(o->position(), vec3(0, 5, 0));
  o->setPosition({1, 6, 0});  // kinematic bodies follow their transform
  rb->addForce({0, 1000, 0}, ForceMode::VelocityChange);
  s.steps(1);
  EXPECT_EQ(o->position(), vec3(1, 6, 0));
  // The ray starts at y = 0 and the unit box is centred at y = 6, so its underside is at 5.5. A
  // hit there shows that the collider moved with the object, not just the transform.
  const auto hit = s.phys.raycast(Ray{{1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);

  rb->isKinematic = false;  // falls from where the transform is, at rest, the push forgotten
  s.steps(1);
  // One step of gravity gives -0.1962 m/s. Had the push been kept until the switch, about 1000 m/s
  // would show here.
  expectVec(rb->velocity(), {0, -9.81f * 0.02f, 0});
  EXPECT_LT(o->position().y, 6.0f);
  s.steps(9);
  EXPECT_LT(rb->velocity().y, -1.0f);

  rb->isKinematic = true;
  s.steps(1);
  // Taken after the step in which the switch takes effect, so it is the pose the body must hold
  // from then on.
  const vec3 held = o->position();
  EXPECT_EQ(rb->velocity(), vec3(0));
  s.steps(10);
  EXPECT_EQ(o->position(), held);

  // The console writes the field directly; it applies at the next step as well.
  Describer d = Describer::finder("isKinematic");
  // The finder picks the field out of describe by name, and the value is written through its
  // pointer. No method of the body runs, so the step itself has to notice the change.
  rb->describe(d);
  std::string err;
  ASSERT_TRUE(d.found().ops->set(d.found().ptr, Json(false), err));
  s.steps(5);
  EXPECT_LT(o->position().y, held.y);
}

TEST(Rigidbody, PoseIsWrittenBackInWorldSpaceUnderAParent) {
  Scene s;
  s.box("floor", {0, -0.5f, 0}, vec3(40, 1, 40));
  Object* shelf = s.w.create("shelf");
  shelf->setPosition({10, 0, 0});
  shelf->setLocalEulerAngles({0, 90, 0});  // local +x is world -z
  Object* crate = s.box("crate", {0, 0, 0});
  crate->setParent(shelf, false);
  crate->setLocalPosition({1, 5, 0});
  s.body(crate);
  // The crate starts at world (10, 5, -1) and falls 4.5 m, which takes just under a second; 2.4 s
  // leaves time to settle.
  s.steps(120);
  expectVec(crate->position(), {10, 0.5f, -1}, 5e-3f);
  // The tolerance scales with the vector's length, so this check allows about 0.006 where the
  // world one allows about 0.05. It would catch a world pose stored as a local one.
  expectVec(crate->localPosition(), {1, 0.5f, 0}, 5e-3f);
  EXPECT_EQ(crate->parent(), shelf);
}

TEST(Rigidbody, TeleportKeepsVelocity) {
  Scene s;
  Object* o = s.box("b", {0, 0, 0});
  Rigidbody* rb = s.body(o, false, 1, false);
  rb->setVelocity({5, 0, 0});
  s.steps(1);
  expectVec(o->position(), {0.1f, 0, 0});
  // x goes back to 0 as well, so reaching 0.1 again shows that the velocity of 5 m/s survived and
  // acts from the new place.
  o->setPosition({0, 0, 20});
  s.steps(1);
  expectVec(o->position(), {0.1f, 0, 20});
  rb->setVelocity(vec3(0));
  s.steps(3);
  expectVec(o->position(), {0.1f, 0, 20});
}

TEST(Rigidbody, ChildCollidersMakeOneBody) {
  Scene s;
  Object* floor = s.box("floor", {0, -0.5f, 0}, vec3(20, 1, 20));
  s.record(floor, "floor");
  Object* cart = s.w.create("cart");
  cart->setPosition({0, 3, 0});
  // The cart has no collider of its own; its shape comes entirely from the children attached
  // below.
  s.body(cart);
  Recorder* cartRec = s.record(cart, "cart");
  Object* left = s.box("left", {0, 0, 0});
  left->setParent(cart, false);
  left->setLocalPosition({-1, 0, 0});
  Object* right = s.box("right", {0, 0, 0});
  right->setParent(cart, false);
  right->setLocalPosition({1, 0, 0});
  Recorder* leftRec = s.record(left, "left");
  s.steps(100);
  // The floor has a collider but no Rigidbody, so it doesn't count as a body.
  EXPECT_EQ(s.phys.stats().bodies, 1u);
  EXPECT_NEAR(cart->position().y, 0.5f, 0.02f);
  expectVec(left->localPosition(), {-1, 0, 0});  // the parts ride along
  expectVec(right->position() - left->position(), {2, 0, 0}, 1e-3f);
  // One enter per touching part, to the part's object and to the body's object.
  EXPECT_EQ(leftRec->hits.size(), 1u);
  // The body's object hears about both parts, while the left part hears just about itself.
  EXPECT_EQ(cartRec->hits.size(), 2u);
  ASSERT_FALSE(leftRec->hits.empty());
  // thisCollider is the receiver's side of the contact, here the left box and not the floor.
  EXPECT_EQ(leftRec->hits[0].contact(0).thisCollider, left->get<BoxCollider>());

  // A part added later joins; a part removed leaves the rest working.
  Object* top = s.box("top", {0, 0, 0});
  top->setParent(cart, false);
  top->setLocalPosition({0, 1, 0});
  // One part joins and another goes before the same step, so the body has to take both changes
  // together.
  s.w.destroy(right);
  s.steps(50);
  EXPECT_EQ(s.phys.stats().bodies, 1u);
  EXPECT_EQ(top->get<BoxCollider>()->attachedRigidbody(), cart->get<Rigidbody>());
  EXPECT_LT(cart->position().y, 1.6f);  // still resting on the floor, perhaps tipped
}

TEST(Rigidbody, MaterialsSetBounceAndFriction) {
  // A ball with bounce 0.9 lands at about 5.4 m/s, leaves at about 4.9 and is near 1.4 m high
  // after 0.8 s, well above the 0.9 asked for. Without bounce it rests near 0.5, under the 0.6
  // limit.
  const struct {
    const char* name;
    PhysicsMaterial mat;
    vec3 start, velocity;
    std::function<void(Rigidbody&)> check;
  } cases[] = {
      {"dead drop", {0.6f, 0}, {0, 2, 0}, {0, 0, 0},
       [](Rigidbody& rb) { EXPECT_LT(rb.object()->position().y, 0.6f); }},
      {"bouncy ball", {0.6f, 0.9f}, {0, 2, 0}, {0, 0, 0},
       [](Rigidbody& rb) { EXPECT_GT(rb.object()->position().y, 0.9f); }},
      {"ice", {0, 0}, {0, 0.5f, 0}, {5, 0, 0},
       [](Rigidbody& rb) { EXPECT_GT(rb.velocity().x, 4.5f); }},
      {"rough", {0.5f, 0}, {0, 0.5f, 0}, {5, 0, 0},  // 0.5 g slows 5 m/s to rest in 1 s
       [](Rigidbody& rb) { EXPECT_LT(std::abs(rb.velocity().x), 0.1f); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    Object* floor = s.box("floor", {0, -0.5f, 0}, vec3(100, 1, 100));
    // Both surfaces get the same material, so averaging the pair or taking the smaller or larger
    // value would give the same result.
    floor->get<BoxCollider>()->material = c.mat;
    Object* o = s.w.create("thing");
    o->setPosition(c.start);
    // Balls for bouncing; boxes for sliding, since a ball would roll on.
    Collider* col = c.velocity.x != 0 ? static_cast<Collider*>(o->add<BoxCollider>())
                                      : static_cast<Collider*>(o->add<SphereCollider>());
    col->material = c.mat;
    Rigidbody* rb = s.body(o);
    rb->setVelocity(c.velocity);
    // A drop lands after 0.55 s, so 0.8 s shows the rebound; 1.4 s lets friction act.
    s.steps(c.velocity.x != 0 ? 70 : 40);
    c.check(*rb);
  }
}

// A bullet pushed by 8000 moves 3.2 m per step; it must still hit a thin wall or a standing
// target rather than pass through between two steps.
TEST(Rigidbody, FastBodiesDoNotTunnel) {
  for (bool kinematicTarget : {false, true}) {
    SCOPED_TRACE(kinematicTarget ? "kinematic target" : "static wall");
    Scene s;
    // The wall spans z 9.9 to 10.1. At 3.2 m per step the shot would stand at 9.6 and then 12.8,
    // so no step would end inside the wall.
    Object* wall = s.box("wall", {0, 0, 10}, vec3(4, 4, 0.2f));
    if (kinematicTarget) s.body(wall, true);
    Recorder* wr = s.record(wall, "wall");
    Object* shot = s.w.create("shot");
    shot->add<SphereCollider>()->radius = 0.05f;
    Rigidbody* rb = s.body(shot, false, 1, false);
    s.steps(1);
    rb->addForce({0, 0, 8000});
    s.steps(10);
    // Stops the test unless there is exactly one hit, which also guards the index on the next
    // line.
    ASSERT_EQ(wr->hits.size(), 1u);
    EXPECT_EQ(wr->hits[0].object, shot);
    // Just past the far face at 10.1, so a shot that went through would fail.
    EXPECT_LT(shot->position().z, 10.2f);
  }
}

TEST(Rigidbody, RemovingTheBodyLeavesAStaticCollider) {
  Scene s;
  Object* o = s.box("b", {0, 10, 0});
  s.body(o);
  s.steps(10);
  const float y = o->position().y;
  EXPECT_LT(y, 10.0f);
  // Destroys the component alone; the object and its box stay in the world.
  s.w.destroy(o->get<Rigidbody>());
  s.steps(10);
  EXPECT_EQ(o->position().y, y);
  EXPECT_EQ(o->get<BoxCollider>()->attachedRigidbody(), nullptr);
  // The ray goes straight up from the origin and must still find the box, now standing at about y
  // = 9.8.
  EXPECT_TRUE(s.phys.raycast(Ray{{0, 0, 0}, {0, 1, 0}}));
}

TEST(Rigidbody, SleepsAtRestAndWakesWhenPushed) {
  Scene s;
  s.box("floor", {0, -0.5f, 0}, vec3(10, 1, 10));
  Object* zone = s.trigger("zone", {0, 1, 0}, vec3(3));
  Recorder* zr = s.record(zone, "zone");
  Object* o = s.box("b", {0, 0.5f, 0});
  Rigidbody* rb = s.body(o);
  // Long enough to settle and fall asleep. The box starts exactly on the floor and inside the
  // zone, so the first step reports the enter.
  s.steps(200);
  EXPECT_TRUE(rb->isSleeping());
  // Asleep inside a trigger is still inside it.
  EXPECT_EQ(s.takeLog(), std::vector<std::string>{"zone:enter:b"});
  // One step went to the enter; the other 199 count as stays, including those spent asleep.
  EXPECT_EQ(zr->stays["b"], 199);
  // A still trigger moved over the sleeper sees it come in, stay, and go.
  Object* sweep = s.trigger("sweep", {5, 0.5f, 0});
  Recorder* sr = s.record(sweep, "sweep");
  // The sweep is still far away and these steps must log nothing, so the next takeLog holds just
  // its enter.
  s.steps(3);
  sweep->setPosition({0.2f, 0.5f, 0});
  s.steps(1);
  EXPECT_EQ(s.takeLog(), std::vector<std::string>{"sweep:enter:b"});
  s.steps(10);
  // Being swept by a trigger must not wake the body.
  EXPECT_TRUE(rb->isSleeping());
  EXPECT_EQ(sr->stays["b"], 10);
  sweep->setPosition({5, 0.5f, 0});
  s.steps(1);
  EXPECT_EQ(s.takeLog(), std::vector<std::string>{"sweep:exit:b"});
  rb->addForce({0, 5, 0}, ForceMode::VelocityChange);
  s.steps(1);
  EXPECT_FALSE(rb->isSleeping());
  // The push of 5 m/s less one step of gravity leaves about 4.8.
  EXPECT_GT(rb->velocity().y, 4.0f);
}

TEST(Rigidbody, CopiesAreSeparateBodies) {
  Scene s;
  Object* o = s.box("b", {0, 10, 0}, vec3(0.5f));
  Rigidbody* rb = s.body(o, false, 3);
  Object* copy = s.w.clone(*o);
  // Moved sideways before the first step, so the two fall from the same height without touching
  // and their heights can be compared directly.
  copy->setPosition({5, 10, 0});
  s.steps(10);
  EXPECT_EQ(s.phys.stats().bodies, 2u);
  EXPECT_EQ(copy->get<BoxCollider>()->size, vec3(0.5f));
  EXPECT_EQ(copy->get<Rigidbody>()->mass, 3.0f);
  EXPECT_NEAR(copy->position().y, o->position().y, 1e-5f);
  EXPECT_EQ(copy->position().x, 5.0f);
  EXPECT_NE(copy->get<Rigidbody>(), rb);
}

TEST(Rigidbody, FieldsAreVisibleToTheConsole) {
  Scene s;
  Object* o = s.box("b", {0, 10, 0});
  Rigidbody* rb = s.body(o);
  s.steps(5);
  const Json j = componentJson(rb, 0);
  EXPECT_EQ(j["isKinematic"], false);
  EXPECT_FLOAT_EQ(j["velocity"][1].get<float>(), rb->velocity().y);
  EXPECT_LT(rb->velocity().y, 0);
  const Json cj = componentJson(o->get<BoxCollider>(), 0);
  EXPECT_EQ(cj["enabled"], true);
  EXPECT_EQ(cj["isTrigger"], false);

  // Writing "enabled" switches the collider at the next step, both ways.
  auto setField = [](Component* c, const char* name, const Json& v) {
    Describer d = Describer::finder(name);
    c->describe(d);
    std::string err;
    return d.found() && d.found().ops->set(d.found().ptr, v, err);
  };
  Collider* col = o->get<BoxCollider>();
  ASSERT_TRUE(setField(col, "enabled", false));
  s.steps(1);
  EXPECT_FALSE(col->enabled());
  EXPECT_EQ(s.phys.stats().colliders, 0u);
  ASSERT_TRUE(setField(col, "enabled", true));
  s.steps(1);
  EXPECT_TRUE(col->enabled());
  EXPECT_EQ(s.phys.stats().colliders, 1u);
  ASSERT_TRUE(setField(rb, "velocity", Json::array({0, 20, 0})));
  s.steps(1);
  // One step of gravity takes about 0.2 off the 20 that was written.
  EXPECT_GT(rb->velocity().y, 19.0f);
}

// Spawning, touching, hiding and destroying in a churn: nothing may outlive its object, and the
// zone hears an exit for every enter.
TEST(Rigidbody, ChurnLeavesNothingBehind) {
  Scene s;
  s.box("floor", {0, -0.5f, 0}, vec3(30, 1, 30));
  Object* zone = s.trigger("zone", {0, 1, 0}, vec3(30, 2, 30));
  s.record(zone, "zone");
  Object* doomed = s.trigger("doomed", {0, 1, 0}, vec3(30, 2, 30));
  // Held as Ref and tested before use, so an entry whose object is gone is skipped.
  std::vector<Ref<Object>> live;
  int enters = 0, exits = 0;
  for (int f = 0; f < 240; ++f) {
    std::string name = "c";
    name += std::to_string(f);
    // Spawned at x from -3 to 3 with the underside at 2.15, just above the zone's top at 2, so a
    // body has to move to enter.
    Object* o = s.box(name, {static_cast<float>(f % 7) - 3, 2.4f, 0}, vec3(0.5f));
    Rigidbody* rb = s.body(o, f % 5 == 0);
    if (f % 3 == 0) {
      Object* child = s.w.create("part", o);
      child->setLocalPosition({0.3f, 0, 0});
      child->add<SphereCollider>()->radius = 0.2f;
    }
    // Bodies made kinematic above ignore this and stay where they are.
    rb->addExplosionForce(300, {0, 4, 0}, 10);  // down into the zone
    live.emplace_back(o);
    const size_t n = live.size();
    // Hides the object spawned two frames ago and shows it again two frames later: frame 5 hides
    // c3 and frame 7 brings it back. The size checks keep the indices in range.
    if (f % 4 == 1 && n > 3 && live[n - 3]) live[n - 3]->setActive(false);
    if (f % 4 == 3 && n > 5 && live[n - 5]) live[n - 5]->setActive(true);
    if (n > 20) {
      if (live.front()) s.w.destroy(live.front().get());
      live.erase(live.begin());
    }
    // Removes a trigger while bodies may be inside it. It has no Recorder, so its own events don't
    // reach the counts.
    if (f == 120) s.w.destroy(doomed);
    s.steps(1);
    for (const std::string& e : s.takeLog()) {
      // rfind with position 0 matches at the start alone, which makes it a prefix test.
      if (e.rfind("zone:enter:", 0) == 0) ++enters;
      if (e.rfind("zone:exit:", 0) == 0) ++exits;
    }
  }
  for (auto& r : live)
    if (r) s.w.destroy(r.get());
  // Read before the final step, so exits caused by these destroys must be reported by the destroy
  // itself to be counted.
  for (const std::string& e : s.takeLog())
    if (e.rfind("zone:exit:", 0) == 0) ++exits;
  s.steps(1);
  EXPECT_GT(enters, 50);
  EXPECT_EQ(enters, exits);
  EXPECT_EQ(s.phys.stats().bodies, 0u);
  EXPECT_EQ(s.phys.stats().colliders, 2u);  // the floor and the zone
  EXPECT_EQ(s.phys.stats().touchingPairs, 0u);
}

}  // namespace
