/*
 * Casts rays into small scenes and compares the hits with distances worked out from the geometry.
 * Each test builds its own scene, and distances run from the ray's origin to the near surface, so
 * a unit box centred at z = 8 is hit at 7.5 from the origin. The tests cover camera rays, layer
 * masks, hit order, the collider shapes and colliders that belong to a body. Where a test steps
 * the scene matters: added or removed colliders show in the next cast, but a moved one needs a
 * step or syncTransforms first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/testing/PhysicsScene.h"

using namespace eng;
using eng::physics_test::Scene;

namespace {

TEST(Raycast, ScreenPointHitsTheCubeTheCameraShowsThere) {
  Scene s;
  Camera::setScreenSize(1080, 2340);
  Object* camObj = s.w.create("camera");
  camObj->setPosition({0.5f, 3, -8});
  camObj->setLocalEulerAngles({12, 4, 0});
  auto* cam = camObj->add<Camera>();
  const struct {
    const char* name;
    vec3 pos;
  } cubes[] = {{"a", {0, 0, 4}},
               {"b", {-1, 1, 8}},
               {"c", {2, -1, 12}},
               {"d", {2.5f, 1.5f, 3}},
               {"e", {-1.5f, -2, 14}}};
  for (auto& c : cubes) s.box(c.name, c.pos, vec3(0.8f));
  // All the cubes are in place before the first cast, so one that hid another would show up as a
  // wrong name.
  for (auto& c : cubes) {
    SCOPED_TRACE(c.name);
    // The round trip goes from the cube's centre to a pixel and back to a ray, so both camera
    // conversions have to agree.
    const vec3 sp = cam->worldToScreenPoint(c.pos);
    ASSERT_GT(sp.z, 0);
    ASSERT_TRUE(sp.x > 0 && sp.x < 1080 && sp.y > 0 && sp.y < 2340);
    const auto hit = s.phys.raycastFromCamera(*cam, vec2(sp));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.name);
    EXPECT_EQ(hit->collider, hit->object->get<BoxCollider>());
    // On the cube's surface, facing the camera.
    const vec3 d = glm::abs(hit->point - c.pos);
    // On the surface of an axis-aligned cube of size 0.8, the largest offset from the centre is
    // 0.4.
    EXPECT_NEAR(std::max(d.x, std::max(d.y, d.z)), 0.4f, 2e-3f);
    const Ray ray = cam->screenPointToRay(vec2(sp));
    EXPECT_NEAR(hit->distance, glm::length(hit->point - ray.origin), 1e-3f);
    EXPECT_LT(glm::dot(hit->normal, ray.direction), 0);
  }
  // The top edge looks above everything.
  EXPECT_FALSE(s.phys.raycastFromCamera(*cam, vec2(540, 2300)));
}

// Along +Z from the origin: a trigger, a box on the ignore-ray layer, one on layer 5, a plain one.
struct LineScene : Scene {
  // Seen from the origin, the near faces of the three solid boxes lie at 3.5, 5.5 and 7.5.
  LineScene() {
    trigger("trigger", {0, 0, 2});
    box("ignored", {0, 0, 4}, vec3(1), Physics::kIgnoreRaycastLayer);
    box("l5", {0, 0, 6}, vec3(1), 5);
    box("plain", {0, 0, 8});
  }
  Ray ray{vec3(0), vec3(0, 0, 1)};
};

TEST(Raycast, MasksTriggersAndTheIgnoreRayLayer) {
  LineScene s;
  // The default mask skips the box at 3.5 and finds l5 at 6 - 0.5 = 5.5; clearing bit 5 as well
  // leaves the plain box. With every layer allowed the trigger in front is still passed over. A
  // limit of 5 ends short of 5.5, and a zero mask matches no layer.
  const struct {
    uint32_t mask;
    float maxDistance;
    const char* expect;  // "" for no hit
    float distance;
  } cases[] = {
      {Physics::kDefaultRaycastLayers, Physics::kMaxRayDistance, "l5", 5.5f},
      {Physics::kDefaultRaycastLayers & ~(1u << 5), Physics::kMaxRayDistance, "plain", 7.5f},
      {1u << Physics::kIgnoreRaycastLayer, Physics::kMaxRayDistance, "ignored", 3.5f},
      {Physics::kAllLayers, Physics::kMaxRayDistance, "ignored", 3.5f},
      {Physics::kDefaultRaycastLayers, 5.0f, "", 0},
      {0u, Physics::kMaxRayDistance, "", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const auto hit = s.phys.raycast(s.ray, c.maxDistance, c.mask);
    if (!*c.expect) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.expect);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +Z, so the hit's z equals its distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
  }
}

TEST(Raycast, AllHitsComeNearestFirstWithoutTriggers) {
  LineScene s;
  std::vector<RaycastHit> hits;
  auto names = [&] {
    std::vector<std::string> n;
    for (auto& h : hits) n.push_back(h.object->name);
    return n;
  };
  EXPECT_EQ(s.phys.raycastAll(s.ray, hits), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"l5", "plain"}));
  // The same vector is passed again, and the exact list expected below shows that old hits are
  // replaced, not added to.
  s.phys.raycastAll(s.ray, hits, Physics::kMaxRayDistance, Physics::kAllLayers);
  EXPECT_EQ(names(), (std::vector<std::string>{"ignored", "l5", "plain"}));
}

// The three low bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5). There are no
// indices, which is enough for a convex mesh because its hull is built from the points alone.
std::shared_ptr<CollisionMesh> cubeMesh() {
  auto m = std::make_shared<CollisionMesh>();
  for (int i = 0; i < 8; ++i)
    m->positions.push_back(vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  return m;
}

// Two triangles share the diagonal from corner 0 to corner 2, and a ray along the z axis meets the
// quad exactly on that edge. The winding faces +Z, yet the test expects a normal of -1 in z,
// turned towards the ray.
std::shared_ptr<CollisionMesh> quadMesh() {
  auto m = std::make_shared<CollisionMesh>();
  m->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

TEST(Raycast, EveryShapeWithItsCentreScaleAndRotation) {
  // Each distance is 10 minus the reach of the shape towards the ray. The scaled box reaches 3 / 2
  // = 1.5 and gives 8.5; the stretched sphere reaches 0.5 * 4 = 2 and gives 8.
  const struct {
    const char* name;
    std::function<void(Object*)> build;
    float distance;  // from z = -10
  } cases[] = {
      {"box", [](Object* o) { o->add<BoxCollider>()->size = vec3(2); }, 9.0f},
      {"scaled box",
       [](Object* o) {
         o->add<BoxCollider>();
         o->setLocalScale(3);
       },
       8.5f},
      {"box centre", [](Object* o) { o->add<BoxCollider>()->center = vec3(0, 0, -1); }, 8.5f},
      {"turned box",
       [](Object* o) {
         // The quarter turn about y swings the long side onto x, so the ray meets the side of
         // width 1 at 10 - 0.5.
         o->add<BoxCollider>()->size = vec3(1, 1, 4);
         o->setLocalEulerAngles({0, 90, 0});
       },
       9.5f},
      {"sphere", [](Object* o) { o->add<SphereCollider>()->radius = 1; }, 9.0f},
      {"stretched sphere",  // the largest axis scale wins
       [](Object* o) {
         o->add<SphereCollider>();
         o->setLocalScale(vec3(1, 4, 1));
       },
       8.0f},
      {"capsule along z",
       [](Object* o) {
         auto* c = o->add<CapsuleCollider>();
         // Height includes the caps, so half of 3 lies towards the ray.
         c->height = 3;
         c->direction = 2;
       },
       8.5f},
      {"capsule along y", [](Object* o) { o->add<CapsuleCollider>()->height = 3; }, 9.5f},
      {"convex mesh",
       [](Object* o) {
         // Scaled by 2, the cube reaches 1. The hull is shrunk and its margin adds the same amount
         // back, so the surface stays at 9.
         auto* m = o->add<MeshCollider>();
         m->mesh = cubeMesh();
         m->convex = true;
         o->setLocalScale(2);
       },
       9.0f},
      {"triangle mesh", [](Object* o) { o->add<MeshCollider>()->mesh = quadMesh(); }, 10.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case keeps earlier shapes out of the ray's way.
    Scene s;
    Object* o = s.w.create(c.name);
    c.build(o);
    const auto hit = s.phys.raycast(Ray{{0, 0, -10}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, o);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  }
}

TEST(Raycast, ChildColliderIsHitAsAPartOfItsBody) {
  Scene s;
  Object* root = s.box("root", {0, 0, 5});
  Rigidbody* rb = s.body(root, true);
  Object* arm = s.w.create("arm", root);
  // Puts the arm at (2, 0, 5) in the world. A ray at x = 2 passes the root, which reaches only to
  // 0.5, and meets the arm at 5 - 0.5 = 4.5.
  arm->setLocalPosition({2, 0, 0});
  auto* armBox = arm->add<BoxCollider>();
  s.steps(1);
  const auto hit = s.phys.raycast(Ray{{2, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, arm);
  EXPECT_EQ(hit->collider, armBox);
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_EQ(armBox->attachedRigidbody(), rb);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  const auto rootHit = s.phys.raycast(Ray{{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(rootHit);
  EXPECT_EQ(rootHit->object, root);
  // The arm has no Rigidbody of its own, so it adds no second body.
  EXPECT_EQ(s.phys.stats().bodies, 1u);
}

TEST(Raycast, SeesNewCollidersAtOnceAndForgetsRemovedOnes) {
  Scene s;
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  Object* o = s.box("b", {0, 0, 3});
  EXPECT_TRUE(s.phys.raycast(ray));  // no step in between
  o->setActive(false);
  EXPECT_FALSE(s.phys.raycast(ray));
  o->setActive(true);
  EXPECT_TRUE(s.phys.raycast(ray));
  // Switching off the collider alone must hide it just as deactivating the whole object does.
  o->get<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(s.phys.raycast(ray));
  o->get<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(s.phys.raycast(ray));
  s.w.destroy(o);
  EXPECT_FALSE(s.phys.raycast(ray));
  // The step gives the removal time to finish, so the count can be checked as well.
  s.steps(1);
  EXPECT_FALSE(s.phys.raycast(ray));
  EXPECT_EQ(s.phys.stats().colliders, 0u);
}

TEST(Raycast, MovedStaticColliderIsSeenAfterTheNextStep) {
  Scene s;
  Object* o = s.box("b", {0, 0, 3});
  s.steps(1);
  o->setPosition({0, 0, 6});
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  // The cast still finds the old pose, 3 - 0.5 = 2.5, because moving an object does not reach the
  // queries by itself.
  EXPECT_NEAR(s.phys.raycast(ray)->distance, 2.5f, 1e-3f);
  s.steps(1);
  EXPECT_NEAR(s.phys.raycast(ray)->distance, 5.5f, 1e-3f);
  o->setPosition({0, 0, 9});
  // Pushes the new pose without simulating, so the box is found at 9 - 0.5 = 8.5.
  s.phys.syncTransforms();
  EXPECT_NEAR(s.phys.raycast(ray)->distance, 8.5f, 1e-3f);
}

}  // namespace
