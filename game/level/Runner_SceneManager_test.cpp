#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/level/Runner_SceneManager.h"

using namespace sr;

namespace {

// Three chunks, each with a building (layer 18, left), side props (right) and a road piece.
void RegisterChunks() {
  for (int i = 0; i < 3; ++i)
    eng::registerTemplate("SceneryTestChunk" + std::to_string(i), [](eng::World& w) {
      eng::Object* c = w.create("chunk");
      auto* rc = c->add<Runner_Chunk>();
      eng::Object* b = w.create("building", c);
      b->layer = Runner_Chunk::kBuildingLayer;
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

  m->ToggleAllBuildings(true);
  EXPECT_TRUE(chunk(1)->child(0)->activeSelf());
  m->ToggleSky(false);
  EXPECT_FALSE(chunk(2)->child(3)->activeSelf());
}

TEST_F(SceneryTest, TweenSpeedEasesTheStreetToAStop) {
  m->speed = 20;
  m->TweenSpeed(0, 1);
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
