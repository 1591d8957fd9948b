/*
 * Pins down the rotation conventions, the pose arithmetic and the hierarchy rules that scene code
 * relies on. The Euler tests check the conversion functions alone; the others build small trees in
 * a World and read world values back after changing local ones or the parent. Expected vectors are
 * worked out by hand, so a changed axis sign, rotation order or multiplication order shows up as a
 * wrong direction or position.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace eng;

namespace {

// Compares each component by absolute difference; an eps of 0 demands exact equality.
void expectNear(const vec3& a, const vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AxisConventions) {
  struct Case {
    vec3 euler;
    vec3 in;
    vec3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw +90 turns forward to the right
      {{30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.8660254f}},  // pitch +30 tips forward down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll +90 turns right to up
      // z first, then x, then y: roll right->up, pitch leaves up tipped back, yaw turns it
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(eulerToQuat(c.euler) * c.in, c.out);
  }
}

// Pitch comes back within 90 degrees of level, written as 0 to 90 or 270 to 360, while yaw and
// roll cover the full turn. An input outside that range returns as a different triple for the same
// rotation.
TEST(Euler, DecompositionRangesAndRoundTrip) {
  const vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 190, 350}, {0, 0, 0}, {300, 45, 170}};
  for (const vec3& e : cases) {
    const vec3 d = quatToEuler(eulerToQuat(e));
    EXPECT_TRUE((d.x >= 0 && d.x <= 90) || (d.x >= 270 && d.x < 360)) << d.x;
    EXPECT_GE(d.y, 0);
    EXPECT_LT(d.y, 360);
    EXPECT_GE(d.z, 0);
    EXPECT_LT(d.z, 360);
    // Same rotation, whatever triple it is written as.
    const quat a = eulerToQuat(e), b = eulerToQuat(d);
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  }
  expectNear(quatToEuler(eulerToQuat({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(Transform, StoredTripleReadsBackUntilRotationIsSetOtherwise) {
  World w;
  Object* o = w.create("o");
  // Decomposition could not return a pitch of 190, so reading it back exactly shows that the
  // triple itself was stored.
  o->setLocalEulerAngles({190, 89, -1.5f});
  expectNear(o->localEulerAngles(), {190, 89, -1.5f}, 0);
  o->lookAt(vec3(0, 0, 5));
  // Dropped: now read by decomposition.
  expectNear(o->localEulerAngles(), {0, 0, 0});
}

TEST(Transform, WorldFollowsParentsAndReparentKeepsWorldPose) {
  World w;
  Object* a = w.create("a");
  Object* b = w.create("b", a);
  a->setLocalPosition({10, 0, 0});
  a->setLocalEulerAngles({0, 90, 0});
  a->setLocalScale(2);
  b->setLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2,
  // 0, 0), and the parent's 10 makes 12.
  expectNear(b->position(), {12, 0, 0});
  expectNear(b->forward(), {1, 0, 0});

  Object* c = w.create("c");
  c->setLocalPosition({-3, 4, 5});
  c->setLocalEulerAngles({0, -45, 0});
  const vec3 before = b->position();
  const vec3 fwd = b->forward();
  // The new parent has another position and yaw, so b's local pose must be recomputed for its
  // world pose to hold.
  b->setParent(c);
  expectNear(b->position(), before);
  expectNear(b->forward(), fwd);
  expectNear(b->lossyScale(), {2, 2, 2});
  // Moving the old parent no longer moves it.
  a->setLocalPosition({100, 0, 0});
  expectNear(b->position(), before);

  b->setParent(a, false);
  // Mapping the world position back through the new parent must give the local position.
  expectNear(b->localPosition(), a->inverseTransformPoint(b->position()));
}

TEST(Transform, LookAtPointsForwardWithWorldUp) {
  World w;
  Object* o = w.create("o");
  o->setPosition({1, 2, 3});
  o->lookAt({1, 2, 10});
  expectNear(o->forward(), {0, 0, 1});
  o->lookAt({5, 2, 3});
  expectNear(o->forward(), {1, 0, 0});
  expectNear(o->up(), {0, 1, 0});
  // This direction is parallel to world up, so their cross product has no length and cannot supply
  // a sideways axis.
  o->lookAt({1, -10, 3});  // straight down must not produce NaN
  expectNear(o->forward(), {0, -1, 0});
  EXPECT_FALSE(std::isnan(o->rotation().w));
}

TEST(Transform, ZeroAndNegativeScale) {
  World w;
  Object* p = w.create("p");
  Object* c = w.create("c", p);
  c->setLocalPosition({1, 0, 0});
  p->setLocalScale(vec3(-1, 1, 1));
  expectNear(c->position(), {-1, 0, 0});
  // Zero scale collapses the child's offset, leaving it at the parent's origin.
  p->setLocalScale(0);
  expectNear(c->position(), {0, 0, 0});
}

TEST(Hierarchy, ChildOrderSiblingIndexAndFind) {
  World w;
  Object* root = w.create("root");
  Object* g = w.create("geom", root);
  Object* r = w.create("rig", root);
  Object* head = w.create("head", r);
  EXPECT_EQ(root->child(0), g);
  EXPECT_EQ(root->child(1), r);
  r->setFirstSibling();
  EXPECT_EQ(root->child(0), r);
  EXPECT_EQ(g->siblingIndex(), 1);
  // find() follows a slash-separated path from the object, while findDeep() takes a bare name at
  // any depth.
  EXPECT_EQ(root->find("rig/head"), head);
  EXPECT_EQ(root->find("rig/nothing"), nullptr);
  EXPECT_EQ(root->findDeep("head"), head);
  // No cycles.
  root->setParent(head);
  EXPECT_EQ(root->parent(), nullptr);
}

TEST(Hierarchy, ActiveInHierarchyFollowsAncestors) {
  World w;
  Object* a = w.create("a");
  Object* b = w.create("b", a);
  Object* c = w.create("c", b);
  b->setActive(false);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  // The inherited state is worked out again on reparenting: c leaves the inactive b for the active
  // a.
  c->setParent(a);
  EXPECT_TRUE(c->activeInHierarchy());
  b->setActive(true);
  // Both objects below a are switched on themselves, yet an inactive ancestor overrides that.
  a->setActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
}

}  // namespace
