#include <gtest/gtest.h>

#include "content/level/Street.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/level/Runner_SceneManager.h"

namespace sr::content {
namespace {

TEST(StreetChunks, EachHasBuildingsSideSceneryAndAStickyRoad) {
  RegisterChunkTemplates();
  eng::World w;
  for (const std::string& name : StreetChunkNames()) {
    eng::Object* c = w.instantiate(name);
    ASSERT_NE(c, nullptr) << name;
    auto* chunk = c->get<Runner_Chunk>();
    ASSERT_NE(chunk, nullptr);
    ASSERT_TRUE(chunk->skyBkgd);
    int buildings = 0, left = 0, right = 0;
    for (eng::Object* part : c->children()) {
      if (part->layer == Runner_Chunk::kBuildingLayer) ++buildings;
      if (part->tag == "ClearSide") ++left;
      if (part->tag == "ClearSideRight") ++right;
    }
    EXPECT_EQ(buildings, 2) << name;
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    // A solid road for debris and a trigger for the bodies that stick to the chunk.
    bool solid = false, trigger = false;
    for (auto& comp : c->components())
      if (auto* col = dynamic_cast<eng::BoxCollider*>(comp.get())) (col->isTrigger ? trigger : solid) = true;
    EXPECT_TRUE(solid && trigger) << name;
    w.destroy(c);
  }
}

TEST(StreetChunks, TheRowCoversTheViewWhileItIsRecycled) {
  RegisterChunkTemplates();
  eng::World w;
  eng::Object* o;
  {
    eng::World::BuildScope scope(w);
    o = w.create("scenery");
    auto* m = o->add<Runner_SceneManager>();
    m->chunks = StreetChunkNames();
    m->speed = 20;
  }
  ASSERT_EQ(o->childCount(), 4);
  // Over a minute of driving the street ahead of the camera is never shorter than the fog.
  float shortest = 1e9f;
  for (int f = 0; f < 3600; ++f) {
    w.frame(1 / 60.0f);
    float farEnd = -1e9f;
    for (eng::Object* c : o->children()) farEnd = std::max(farEnd, c->localPosition().z + Runner_SceneManager::chunkSize);
    shortest = std::min(shortest, farEnd);
  }
  EXPECT_GT(shortest, 110.0f);
}

}  // namespace
}  // namespace sr::content
