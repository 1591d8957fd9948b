// Freeing destroyed objects must not leave the world reading their components afterwards
// (run under the sanitizer build to see it fail loudly).
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace eng {
namespace {

struct Spawner : ComponentT<Spawner> {
  static constexpr const char* kTypeName = "Spawner";
  int spawned = 0;
  void update(float) override {
    // Made and destroyed in the same frame step: queued for start, freed at teardown.
    Object* o = world().create("short-lived");
    o->add<Spawner>();
    world().destroy(o);
    ++spawned;
  }
};

struct SelfDestroyer : ComponentT<SelfDestroyer> {
  static constexpr const char* kTypeName = "SelfDestroyer";
  void update(float) override { world().destroy(object()); }
};

TEST(Teardown, DestroyedObjectsAreForgottenBeforeTheyAreFreed) {
  World w;
  Object* root = w.create("root");
  auto* spawner = root->add<Spawner>();
  for (int i = 0; i < 20; ++i) w.create("doomed", root)->add<SelfDestroyer>();
  for (int f = 0; f < 5; ++f) w.frame(1.0f / 60);
  EXPECT_EQ(spawner->spawned, 5);
  EXPECT_EQ(w.objectCount(), 1u);
  size_t live = 0;
  w.forEachComponent([&](Component&) { ++live; });
  EXPECT_EQ(live, 1u);
  w.clear();
  EXPECT_EQ(w.objectCount(), 0u);
  w.frame(1.0f / 60);
}

}  // namespace
}  // namespace eng
