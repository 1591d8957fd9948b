#include <gtest/gtest.h>

#include "content/level/Street.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Layers.h"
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
      if (part->layer == Layers::kBuilding) ++buildings;
      if (part->tag == "ClearSide") ++left;
      if (part->tag == "ClearSideRight") ++right;
    }
    EXPECT_EQ(buildings, 2) << name;
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    // A trigger over the road for the bodies that stick to the chunk; nothing solid moves with it.
    int triggers = 0, solids = 0;
    for (auto& comp : c->components())
      if (auto* col = dynamic_cast<eng::BoxCollider*>(comp.get())) ++(col->isTrigger ? triggers : solids);
    EXPECT_EQ(triggers, 1) << name;
    EXPECT_EQ(solids, 0) << name;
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
    o->setLocalPosition({0, 0, kSceneryZ});
    o->setLocalEulerAngles({0, kSceneryYaw, 0});
    auto* m = o->add<Runner_SceneManager>();
    m->chunks = StreetChunkNames();
    m->speed = 20;
  }
  ASSERT_EQ(o->childCount(), 5);
  // Over a minute of driving, the road in world z always reaches from under the camera
  // (about -6; the picture's bottom edge meets the road near -1) to beyond the fog (110).
  float nearest = -1e9f, farthest = 1e9f;
  for (int f = 0; f < 3600; ++f) {
    w.frame(1 / 60.0f);
    float lo = 1e9f, hi = -1e9f;
    for (eng::Object* c : o->children()) {
      const float a = c->transformPoint({0, 0, 0}).z, b = c->transformPoint({0, 0, Runner_SceneManager::chunkSize}).z;
      lo = std::min({lo, a, b});
      hi = std::max({hi, a, b});
    }
    nearest = std::max(nearest, lo);
    farthest = std::min(farthest, hi);
  }
  EXPECT_LT(nearest, -6.0f);
  EXPECT_GT(farthest, 110.0f);
}

}  // namespace
}  // namespace sr::content
