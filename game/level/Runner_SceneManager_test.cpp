/*
 * Steps small worlds with w.frame and checks the street row, its scenery switches and speed tween,
 * the mountain drift and the mesh collider. SceneryTest registers three chunk templates and lets a
 * real Runner_SceneManager build its row from them, so its tests reach chunks and their parts by
 * child index. The mountain and collider tests make a world of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/Layers.h"
#include "game/level/Runner_SceneManager.h"

using namespace sr;

namespace {

// Three chunks, each with a building (layer 18, left), side props (right) and a road piece.
void RegisterChunks() {
  for (int i = 0; i < 3; ++i)
    eng::registerTemplate("SceneryTestChunk" + std::to_string(i), [](eng::World& w) {
      // The order of creation fixes the indices used below: building 0, props 1, road 2, sky 3.
      // The building has both the layer and a side tag, so both kinds of switch act on it.
      eng::Object* c = w.create("chunk");
      auto* rc = c->add<Runner_Chunk>();
      eng::Object* b = w.create("building", c);
      b->layer = Layers::kBuilding;
      b->tag = "ClearSide";
      w.create("props", c)->tag = "ClearSideRight";
      w.create("road", c);
      rc->skyBkgd = w.create("sky", c);
      return c;
    });
}

class SceneryTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterChunks();
    eng::World::BuildScope scope(w);
    eng::Object* o = w.create("scenery");
    m = o->add<Runner_SceneManager>();
    // awake builds the row from this list, so it is filled while the BuildScope is still open; the
    // first test expects the chunks before any frame has run.
    m->chunks = {"SceneryTestChunk0", "SceneryTestChunk1", "SceneryTestChunk2"};
  }
  eng::Object* chunk(int i) { return m->object()->child(i); }
  float z(int i) { return chunk(i)->localPosition().z; }
  eng::World w;
  Runner_SceneManager* m = nullptr;
};

TEST_F(SceneryTest, RowIsLaidFromZeroAndRecycledBehindTheCamera) {
  ASSERT_EQ(m->object()->childCount(), 3);
  EXPECT_FLOAT_EQ(z(0), 0);
  EXPECT_FLOAT_EQ(z(1), 60);
  EXPECT_FLOAT_EQ(z(2), 120);
  EXPECT_EQ(Runner_SceneManager::lastChunk.get(), chunk(2));

  m->speed = 20;
  // Run until the first chunk has been moved to the far end.
  float lastBefore = 0;
  int frames = 0;
  // The first chunk needs about 100 units at 20 per second, some 300 frames; the cap only stops a
  // row that never recycles from looping forever.
  while (z(0) < z(2) && ++frames < 1000) {
    lastBefore = z(2);
    w.frame(1 / 60.0f);
  }
  // The first chunk now lies one chunk beyond the old last one, which was near 20.
  EXPECT_NEAR(lastBefore, 20, 1);
  EXPECT_NEAR(z(0), z(2) + 60, 1e-3);
  EXPECT_EQ(Runner_SceneManager::lastChunk.get(), chunk(0));
  // The row stays unbroken: 60 apart in order 1, 2, 0.
  EXPECT_NEAR(z(2) - z(1), 60, 1e-3);
  EXPECT_NEAR(z(0) - z(2), 60, 1e-3);
  // The manager plus three chunks of five objects (the root and its four parts) makes 16.
  EXPECT_EQ(w.objectCount(), 1u + 3u * 5u);  // nothing made or destroyed
}

TEST_F(SceneryTest, SpeedZeroMovesNothing) {
  m->speed = 0;
  for (int i = 0; i < 600; ++i) w.frame(1 / 60.0f);
  EXPECT_FLOAT_EQ(z(0), 0);
  EXPECT_FLOAT_EQ(z(2), 120);
}

TEST_F(SceneryTest, SideSceneryAndBuildingSwitches) {
  m->ClearSides();
  EXPECT_FALSE(chunk(0)->child(0)->activeSelf());  // "ClearSide"
  EXPECT_TRUE(chunk(0)->child(1)->activeSelf());   // "ClearSideRight" stays
  m->ClearSidesAll();
  EXPECT_FALSE(chunk(1)->child(1)->activeSelf());
  EXPECT_TRUE(chunk(1)->child(2)->activeSelf());  // untagged

  chunk(1)->get<Runner_Chunk>()->ToggleBuilding(false);
  m->OnSides();
  EXPECT_TRUE(chunk(0)->child(0)->activeSelf());
  EXPECT_TRUE(chunk(0)->child(1)->activeSelf());
  // The chunk whose buildings are off keeps its sides hidden.
  EXPECT_FALSE(chunk(1)->child(0)->activeSelf());
  EXPECT_FALSE(chunk(1)->child(1)->activeSelf());

  // Buildings are found by layer here, so the one tagged ClearSide comes back without OnSides.
  m->ToggleAllBuildings(true);
  EXPECT_TRUE(chunk(1)->child(0)->activeSelf());
  m->ToggleSky(false);
  EXPECT_FALSE(chunk(2)->child(3)->activeSelf());
}

TEST_F(SceneryTest, TweenSpeedEasesTheStreetToAStop) {
  m->speed = 20;
  m->TweenSpeed(0, 1);
  // This is half a second into a one-second tween; the 40 frames after it bring the total to about
  // 1.17 s, past the end.
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.0f);
  EXPECT_GT(m->speed, 0);
  EXPECT_LT(m->speed, 20);
  for (int i = 0; i < 40; ++i) w.frame(1 / 60.0f);
  EXPECT_FLOAT_EQ(m->speed, 0);
}

TEST(SlowMountainMover, DriftsPerFrameWhateverTheTimeScale) {
  eng::World w;
  eng::Object* o = w.create("mountains");
  o->add<SlowMountainMover>();
  w.setTimeScale(0);
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.0f);
  EXPECT_NEAR(o->localPosition().x, -1.2f, 1e-4);
}

}  // namespace

#include "engine/physics/Physics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {

TEST(MeshAdder, GivesTheObjectAColliderOfItsOwnMesh) {
  eng::World w;
  eng::MeshBuilder b("ramp");
  b.at({0, 0, 0}).box({4, 1, 4});
  for (bool trigger : {false, true}) {
    eng::Object* o = w.create("ramp");
    o->setLocalPosition({0, 0, 10});
    o->add<eng::MeshRenderer>(b.build(), eng::makeMaterial("m"));
    auto* adder = o->add<MeshAdder>();
    adder->isTrigger = trigger;
    adder->isConvex = true;
    w.frame(1 / 60.0f);
    auto* col = o->get<eng::MeshCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_TRUE(col->convex);
    EXPECT_EQ(col->isTrigger, trigger);
    // Rays never hit triggers; the solid one is hit on its near face.
    eng::Ray ray;
    ray.origin = {0, 0, 0};
    ray.direction = {0, 0, 1};
    const auto hit = w.system<eng::Physics>().raycast(ray);
    EXPECT_EQ(hit.has_value(), !trigger);
    if (hit) {
      // The box is 4 deep and centred at z 10, so its near face is at 10 - 2 = 8.
      EXPECT_NEAR(hit->point.z, 8.0f, 1e-3);
    }
    // The solid ramp must be gone before the trigger pass, or the ray would hit it.
    w.destroy(o);
    w.frame(1 / 60.0f);
  }
}

}  // namespace
